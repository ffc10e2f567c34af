// Build tool: makes the built-in picture database from JPEG-2000 pictures,
// the files in order as ids 0, 1, 2 ... in slots 0, 1, 2 ..., their bytes
// back to back behind the table. The header and table are written by the
// game's own picture file writer.
//   MakePictureDatabase <output> <picture.jp2>...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/pictures/PictureMgr.h"

namespace {
std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t BigEndian32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// The size in the JP2 image header box ("ihdr": height, then width).
bool Jp2Size(const std::vector<uint8_t>& bytes, int& width, int& height)
{
    for (size_t i = 0; i + 12 <= bytes.size() && i < 256; ++i) {
        if (std::memcmp(&bytes[i], "ihdr", 4) == 0) {
            height = static_cast<int>(BigEndian32(&bytes[i + 4]));
            width = static_cast<int>(BigEndian32(&bytes[i + 8]));
            return true;
        }
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output> <picture.jp2>...\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    // The manager names its data folder; keep it inside the build tree.
    std::filesystem::path scratch = std::filesystem::absolute(output).parent_path() / "picdb-scratch";
    setenv("XDG_DATA_HOME", scratch.c_str(), 1);

    CPictureMgr database;
    database.Create(false, "");
    std::vector<std::vector<uint8_t>> pictures;
    uint32_t offset = PictureFile::TableEnd(false);
    for (int i = 2; i < argc; ++i) {
        std::vector<uint8_t> bytes = ReadFile(argv[i]);
        int width = 0, height = 0;
        if (!Jp2Size(bytes, width, height) ||
            !database.AddPicture(i - 2, width, height, PictureFile::PT_JPEG2000, static_cast<uint32_t>(bytes.size()), offset, 0)) {
            std::fprintf(stderr, "%s: not a usable JPEG-2000 picture\n", argv[i]);
            return 1;
        }
        offset += static_cast<uint32_t>(bytes.size());
        pictures.push_back(std::move(bytes));
    }
    if (!database.WriteDatabaseFile(output, true)) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        return 1;
    }
    FILE* out = std::fopen(output.c_str(), "ab");
    bool ok = out != nullptr;
    for (const auto& bytes : pictures)
        ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = out && std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
