// Adding a picture's encoded bytes to the end of a picture file.
#include "game/pictures/PictureMgr.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "game/pictures/PictureFit.h"
#include "libs/core/LogFile.h"
#include "libs/core/SafeWrite.h"

namespace {
// The picture type named by a file name or address: ".PNG", ".JPG" or ".JP2"
// anywhere in it, tried in that order; 0 for anything else.
uint32_t PictureTypeOfName(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find(".PNG") != std::string::npos)
        return PictureFile::PT_PNG;
    if (upper.find(".JPG") != std::string::npos)
        return PictureFile::PT_JPEG;
    if (upper.find(".JP2") != std::string::npos)
        return PictureFile::PT_JPEG2000;
    return 0;
}

bool AppendBytes(FILE* file, uint64_t at, const uint8_t* bytes, uint32_t size)
{
    if (std::fseek(file, 0, SEEK_END) != 0 || static_cast<uint64_t>(std::ftell(file)) != at) {
        LogPrintf("CPictureMgr::AddPictureFromMemToDatabaseFile() - ERROR - Unable to set file pointer to FILE_END\n");
        return false;
    }
    return std::fwrite(bytes, 1, size, file) == size && SafeFlushFile(file);
}
}  // namespace

bool CPictureMgr::AddPictureFromMemToDatabaseFile(const std::string& path, const char* name, uint32_t type,
                                                  uint32_t size, const uint8_t* bytes, int id)
{
    LogPrintf("CPictureMgr::AddPictureFromMemToDatabaseFile() - ENTER\n");
    LogPrintf("dwDataSize=%lu, nID=%i\n", static_cast<unsigned long>(size), id);
    if (path.empty() || !bytes || size == 0 || size > PictureFile::kMaxPictureBytes)
        return false;
    if (type == 0 && name)
        type = PictureTypeOfName(name);
    if (!PictureFile::IsPictureType(type))
        return false;
    // Ids come from servers too: 1 to 65534, each once in a file.
    if (id == 0)
        id = GetNextId();
    if (id < 1 || id > PictureFile::kMaxId || FindPicture(id))
        return false;

    FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    long end = std::ftell(file);
    uint64_t offset = end < 0 ? 0 : static_cast<uint64_t>(end);
    // Only the header of a picture too large for a slot is read.
    CxImage picture;
    DecodePictureBytes(bytes, size, type, PictureFile::kMaxWidth, PictureFile::kMaxHeight, picture);
    int width = picture.IsValid() ? static_cast<int>(picture.GetWidth()) : 0;
    int height = picture.IsValid() ? static_cast<int>(picture.GetHeight()) : 0;
    picture.Destroy();
    // Check everything the slot will hold before a full table makes room.
    CPicture check;
    if (offset < PictureFile::TableEnd(m_bPack) || offset + size > UINT32_MAX ||
        !check.Set(id, width, height, type, size, static_cast<uint32_t>(offset), 0)) {
        std::fclose(file);
        return false;
    }
    // The bytes go in first: a full table gives up its most-used picture
    // only for a picture that is safely in the file.
    bool ok = AppendBytes(file, offset, bytes, size);
    ok = std::fclose(file) == 0 && ok;
    CPicture* slot = ok ? AddPicture(id, width, height, type, size, static_cast<uint32_t>(offset), 0) : nullptr;
    // Whatever failed, the file ends where it did: a refused add leaves the
    // table and the file as they were.
    if (!slot) {
        if (::truncate(path.c_str(), static_cast<off_t>(offset)) != 0)
            LogPrintf("CPictureMgr::AddPictureFromMemToDatabaseFile() - ERROR - Unable to cut the file back\n");
        return false;
    }
    m_nCurrent = IndexOf(slot);
    LogPrintf("CPictureMgr::AddPictureFromMemToDatabaseFile() - EXIT\n");
    return true;
}
