// Fuzzes the pack manager's readers: a pack received from the server (with
// its size field as sent and as the upload sets it) and pack files found in
// the data folder, then the random round over what was accepted and the
// list drawn from it.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzDataFolder.h"
#include "game/pictures/PackMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string folder = FuzzDataFolder("tl_fuzz_packs");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    {
        std::ofstream out(folder + "found.tlp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CPackMgr packs;
    packs.Init();
    packs.AddPacksFromFolder(folder);
    std::vector<uint8_t> sent(data, data + size);
    std::string name;
    packs.AddPackFromMem(sent.data(), sent.size(), &name);
    if (sent.size() >= 216) {
        uint32_t length = static_cast<uint32_t>(sent.size());
        std::memcpy(&sent[212], &length, 4);
        packs.AddPackFromMem(sent.data(), sent.size(), &name);
    }
    packs.BeginRandomPictures();
    while (packs.GetRandomPicture()) {
    }
    packs.InitList(nullptr, 203, 325, 6);
    // Drawing the rows decodes each pack's thumbnail, whatever its bytes.
    packs.DrawList();
    packs.HitTestList(203, 151);
    if (packs.GetPackCount() > 0)
        packs.RemovePack(packs.GetPackCount() - 1);
    packs.Term();
    return 0;
}
