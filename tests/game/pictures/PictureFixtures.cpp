// Picture file fixtures.
#include "PictureFixtures.h"

#include <fstream>
#include <iterator>

#include "libs/core/DataDir.h"
#include "platform/imagekit/xImage.h"

// Fixture 0 starts 0, 7, 14 and fixture 1 starts 31, 38, 45, all modulo 256. As 31 is odd, the
// first byte alone differs for any two numbers from 0 to 255.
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
        // Default bytes go by the index in the list, not by the id: the first picture gets fixture
        // 0 even if its id is 1.
        std::vector<uint8_t> bytes = pictures[i].bytes.empty() ? FixtureBytes(static_cast<int>(i)) : pictures[i].bytes;
        CPicture* slot = file.AddPicture(pictures[i].id, pictures[i].width, pictures[i].height, PictureFile::PT_JPEG,
                                         static_cast<uint32_t>(bytes.size()), offset, 0);
        if (slot)
            slot->m_nUseCount = pictures[i].useCount;
        // The offset moves on even if AddPicture refused the picture, because its bytes are
        // appended all the same. Later offsets therefore stay right.
        offset += static_cast<uint32_t>(bytes.size());
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // The table has to be written first: the bytes are appended at the end of the file, and the
    // offsets count on that being the end of the table.
    file.WriteDatabaseFile(path, true);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra brackets keep this from being read as a function declaration. A file that cannot
    // be opened gives an empty vector.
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
    // Files left from an earlier run would upset tests that count what is in the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The slash at the end lets callers add a file name directly.
    return folder.string() + "/";
}

void FillTestPhoto(CxImage& image, long width, long height, long blueUntil)
{
    image.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 24);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            // The ramp runs from 64 to 191 and then starts over, so it always fits a byte.
            BYTE grey = static_cast<BYTE>(64 + (x + y) % 128);
            // RGBQUAD lists blue first, so 255 in front is pure blue.
            image.SetPixelColor(x, y, x < blueUntil ? RGBQUAD{255, 0, 0, 0} : RGBQUAD{grey, grey, grey, 0});
        }
}

std::vector<uint8_t> EncodeTestPhoto(long width, long height, unsigned long kitType, long blueUntil)
{
    CxImage image;
    FillTestPhoto(image, width, height, blueUntil);
    std::vector<BYTE> bytes;
    image.Encode(bytes, static_cast<DWORD>(kitType));
    return bytes;
}

void WriteTestPhoto(const std::string& path, long width, long height, unsigned long kitType, long blueUntil)
{
    WriteFileBytes(path, EncodeTestPhoto(width, height, kitType, blueUntil));
}
