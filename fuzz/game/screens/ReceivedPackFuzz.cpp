// Fuzzes what the pack boxes take from the pack server: the bytes are read
// as a pack list answer and a submission answer, then given to the pack
// manager as a received pack file does (unscrambled, the header names
// checked, installed only when every check holds), once as they arrived
// and once as the plain pack file. An installed pack must name a plain
// file of the data folder; nothing else may be left there.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/game/pictures/FuzzDataFolder.h"
#include "game/pictures/PackMgr.h"
#include "game/screens/PackServer.h"
#include "libs/net/Scrambler.h"

namespace {
void Receive(CPackMgr& packs, const std::vector<uint8_t>& pack)
{
    if (!HasPlainHeaderNames(pack.data(), pack.size()))
        return;
    std::string name;
    CPictureMgr* added = packs.AddPackFromMem(pack.data(), pack.size(), &name);
    if (added && std::filesystem::path(added->GetPath()).parent_path() !=
                     std::filesystem::path(GetDataDir()).parent_path())
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = FuzzDataFolder("tl_fuzz_received_pack");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());

    const char* text = reinterpret_cast<const char*>(data);
    std::vector<SPackListEntry> entries;
    if (ParsePackList(text, size, entries) && entries.size() > PackServer::kMaxListEntries)
        std::abort();
    for (const SPackListEntry& entry : entries)
        if (entry.m_sHost.empty() || entry.m_sPath.size() < 2 || entry.m_sPath[0] != '/')
            std::abort();
    SSubmitAnswer answer;
    if (ParseSubmitAnswer(text, size, answer) &&
        (answer.m_sClaimTicket.size() >= PackServer::kTicketBytes || answer.m_sClaimTicket.empty()))
        std::abort();

    CPackMgr packs;
    packs.Init();
    std::vector<uint8_t> unscrambled(size);
    if (size > 0 && DecodeSimpBin(data, unscrambled.data(), size, 0))
        Receive(packs, unscrambled);
    Receive(packs, std::vector<uint8_t>(data, data + size));
    const int installed = packs.GetPackCount();
    packs.Term();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    if (files > installed)
        std::abort();
    return 0;
}
