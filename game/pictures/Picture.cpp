// A picture slot and the reading of its bytes.
#include "game/pictures/Picture.h"

#include <cstdio>

#include "game/pictures/PictureFile.h"
#include "libs/core/LogFile.h"

// Fills, empties and checks one slot of a picture file, and reads its encoded bytes on demand. Set
// tests its arguments before it writes a field, so a refused call leaves the slot as it was. The
// offset and size it stores tell LoadDataFromFile where to read, and that method turns down a slot
// IsValid refuses. Loaded bytes stay in the slot until FreeData, Set or Clear drops them.
bool CPicture::Set(int id, int width, int height, uint32_t type, uint32_t size, uint32_t offset, uint16_t extra)
{
    if (id < 0 || id > PictureFile::kMaxId || width < 1 || width > PictureFile::kMaxWidth || height < 1 ||
        height > PictureFile::kMaxHeight)
        return false;
    if (!PictureFile::IsPictureType(type) || size == 0 || size > PictureFile::kMaxPictureBytes || offset == 0)
        return false;
    m_nId = id;
    m_nUseCount = 0;
    m_nType = type;
    m_nSize = size;
    m_nOffset = offset;
    m_nWidth = static_cast<uint32_t>(width);
    m_nHeight = static_cast<uint32_t>(height);
    m_nExtra = extra;
    FreeData();
    return true;
}

void CPicture::Clear()
{
    *this = CPicture();
}

bool CPicture::IsValid() const
{
    return m_nId != -1 && m_nOffset != 0 && m_nSize >= 1 && m_nSize <= PictureFile::kMaxPictureBytes;
}

void CPicture::FreeData()
{
    // Swapping with an empty temporary gives the memory back, which clear() alone need not do.
    std::vector<uint8_t>().swap(m_Data);
}

bool CPicture::LoadDataFromFile(const std::string& path)
{
    LogPrintf("CPicture::LoadDataFromFile - ENTER\n");
    LogPrintf("CPicture::LoadDataFromFile - sFile = %s\n", path.c_str());
    if (path.empty() || !IsValid())
        return false;
    if (HasData()) {
        LogPrintf("CPicture::LoadDataFromFile - If we already have the data, just return\n");
        return true;
    }
    LogPrintf("CPicture::LoadDataFromFile - Don't have data so allocate %i bytes\n", static_cast<int>(m_nSize));
    // The bytes go into a local buffer first, so a failed seek or short read leaves m_Data empty
    // and HasData false.
    std::vector<uint8_t> data(m_nSize);
    LogPrintf("CPicture::LoadDataFromFile - Open the file\n");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    LogPrintf("CPicture::LoadDataFromFile - Seek to offset %lu\n", static_cast<unsigned long>(m_nOffset));
    bool ok = std::fseek(file, static_cast<long>(m_nOffset), SEEK_SET) == 0;
    LogPrintf("CPicture::LoadDataFromFile - Load the data\n");
    ok = ok && std::fread(data.data(), 1, data.size(), file) == data.size();
    LogPrintf("CPicture::LoadDataFromFile - Close the file\n");
    std::fclose(file);
    if (!ok)
        return false;
    m_Data.swap(data);
    LogPrintf("CPicture::LoadDataFromFile - EXIT\n");
    return true;
}
