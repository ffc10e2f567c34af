// Picture file fixtures.
#include "PictureFixtures.h"

#include <fstream>
#include <iterator>

#include "libs/core/DataDir.h"

std::vector<uint8_t> FixtureBytes(int n, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(n * 31 + i * 7);
    return bytes;
}

void WriteFixtureFile(const std::string& path, bool bPack, const std::vector<FixturePicture>& pictures,
                      const std::string& packName)
{
    CPictureMgr file;
    file.Create(bPack, packName);
    uint32_t offset = PictureFile::TableEnd(bPack);
    std::vector<uint8_t> data;
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::vector<uint8_t> bytes = pictures[i].bytes.empty() ? FixtureBytes(static_cast<int>(i)) : pictures[i].bytes;
        CPicture* slot = file.AddPicture(pictures[i].id, pictures[i].width, pictures[i].height, PictureFile::PT_JPEG,
                                         static_cast<uint32_t>(bytes.size()), offset, 0);
        if (slot)
            slot->m_nUseCount = pictures[i].useCount;
        offset += static_cast<uint32_t>(bytes.size());
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    file.WriteDatabaseFile(path, true);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string FreshFolder(const std::string& name)
{
    std::filesystem::path folder = std::filesystem::path(GetDataDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}
