// Fuzzes the picture-file reader from files and from memory, then works the
// table it read: choosing, writing back, compacting and the thumbnail.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzDataFolder.h"
#include "game/pictures/PictureMgr.h"

namespace {
void WorkTheTable(CPictureMgr& file)
{
    file.GetRandomPicture(320, 240);
    file.GetThumbnail();
    file.DeletePicture(0);
    file.WriteDatabaseFile(file.GetPath(), false);
    file.CompactFile();
    CPictureMgr again;
    again.InitFromFile(file.GetPath());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzDataFolder("tl_fuzz_pictures") + "input.tlp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CPictureMgr fromFile;
    if (fromFile.InitFromFile(path))
        WorkTheTable(fromFile);
    std::filesystem::remove(path);

    CPictureMgr fromMemory;
    if (fromMemory.InitFromMem(data, size)) {
        WorkTheTable(fromMemory);
        std::filesystem::remove(fromMemory.GetPath());
    }
    return 0;
}
