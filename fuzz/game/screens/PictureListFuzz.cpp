// Picture-list answers come from the network: any bytes must read without a
// fault into at most 99 entries, each with a number of 1 to 65534, a host
// of host characters and a path no longer than its limit.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/screens/PictureList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<CPictureListEntry> entries;
    const bool ok = ParsePictureList(reinterpret_cast<const char*>(data), size, entries);
    if ((!ok && !entries.empty()) || entries.size() > static_cast<size_t>(kMaxPictureListEntries))
        std::abort();
    for (const CPictureListEntry& entry : entries) {
        if (entry.m_nNumber < 1 || entry.m_nNumber > 65534 || entry.m_sHost.empty() ||
            entry.m_sHost.size() > kMaxPictureHostLength || entry.m_sPath.size() > kMaxPicturePathLength)
            std::abort();
        for (char c : entry.m_sHost)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':')
                std::abort();
    }
    return 0;
}
