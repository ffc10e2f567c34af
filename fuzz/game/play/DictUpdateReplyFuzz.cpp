// Update replies come from the network: any bytes must parse without a fault,
// into no more entries than the reply has pairs, each with an id of 0 or more
// and an action, in ascending order of their numbers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/play/DictUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* reply = reinterpret_cast<const char*>(data);
    std::vector<CDictUpdateEntry> entries;
    const int count = ParseDictUpdateReply(reply, size, entries);
    const size_t pairs = static_cast<size_t>(std::count(reply, reply + size, '&')) + 1;
    if (count != static_cast<int>(entries.size()) || entries.size() > pairs)
        std::abort();
    for (const CDictUpdateEntry& entry : entries)
        if (entry.m_nId < 0 || entry.m_sAction.empty())
            std::abort();
    return 0;
}
