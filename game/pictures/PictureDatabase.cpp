// Opening the main picture database, restoring it from the built-in copy.
#include "game/pictures/PictureDatabase.h"

#include <cstdio>
#include <filesystem>

#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/SafeWrite.h"
#include "platform/win32/Resources.h"

// Opens, restores and closes the main picture database. OpenPictureDatabase falls back on
// RestorePictureDatabase, which moves on to the copy embedded in the program when the file yields
// no picture. Changes to the table held in memory are stored by ClosePictureDatabase, which needs
// a valid picture manager that knows its path.
CPictureMgr g_PictureMgr;

std::string PictureDatabasePath() { return DataPath(PictureFile::kDatabaseFileName); }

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
    // A pack's file in the database's place counts as damaged.
    if (picture.LoadPicturesFromFile(path) > 0 && !picture.IsPack())
        return true;
    return RestorePictureDatabase(picture, path);
}

bool RestorePictureDatabase(CPictureMgr& picture, const std::string& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        LogPrintf("RestorePictureDatabase() - Keeping the unusable database as %s.bad\n", path.c_str());
        // This comes before the write below, which replaces whatever lies at path.
        KeepDamagedFile(path);
    }
    picture.Create(false, "");
    return WriteBuiltInPictureDatabase(path) && picture.LoadPicturesFromFile(path) > 0;
}

bool ClosePictureDatabase(CPictureMgr& picture)
{
    if (!picture.IsValid() || picture.GetPath().empty())
        return false;
    std::error_code error;
    uint64_t fileSize = std::filesystem::file_size(picture.GetPath(), error);
    // The header and table count as live too, so a database without gaps compares as 0.
    uint64_t live = PictureFile::TableEnd(picture.IsPack());
    for (int i = 0; i < picture.GetSlotCount(); ++i)
        live += picture.GetSlot(i)->IsValid() ? picture.GetSlot(i)->m_nSize : 0;
    uint64_t gaps = !error && fileSize > live ? fileSize - live : 0;
    // With 3 MB live in an 8 MB file the gaps are 5 MB and the file is compacted; with 5 MB live
    // only the table is written. A failed compaction falls through to the table write.
    bool ok = (gaps > live && gaps > (1u << 20) && picture.CompactFile()) ||
              picture.WriteDatabaseFile(picture.GetPath(), false);
    picture.Term();
    return ok;
}
