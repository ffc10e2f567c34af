// Opening the main picture database, restoring it from the built-in copy.
#include "game/pictures/PictureDatabase.h"

#include <cstdio>
#include <filesystem>

#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/SafeWrite.h"
#include "platform/win32/Resources.h"

CPictureMgr g_PictureMgr;

std::string PictureDatabasePath() { return DataPath("Tavelore.dat"); }

bool WriteBuiltInPictureDatabase(const std::string& path)
{
    HRSRC resource = FindResourceA(nullptr, "PICTURES", "PICDB");
    DWORD size = SizeofResource(nullptr, resource);
    const void* bytes = LockResource(LoadResource(nullptr, resource));
    if (!resource || size == 0 || !bytes || path.empty())
        return false;
    return SafeWriteFile(path, bytes, size);
}

bool OpenPictureDatabase(CPictureMgr& picture, const std::string& path)
{
    picture.Create(false, "");
    if (picture.LoadPicturesFromFile(path) > 0)
        return true;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        LogPrintf("OpenPictureDatabase() - Keeping the unreadable database as %s.bad\n", path.c_str());
        std::filesystem::rename(path, path + ".bad", error);
    }
    picture.Create(false, "");
    return WriteBuiltInPictureDatabase(path) && picture.LoadPicturesFromFile(path) > 0;
}
