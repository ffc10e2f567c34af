// Feeds arbitrary text to the info-file parser (no NUL after it, as archive
// items come) and looks up what it stored.
#include "libs/rez/ZubInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CZubInfo info;
    info.LoadFromMemory(reinterpret_cast<const char*>(data), size);
    info.GetString("string", "ID", "GAME_TITLE", "val", "", true);
    info.GetInt("BUILD", nullptr, nullptr, "NUM", 0, true);
    info.GetBool("font", "name", "main", "default", false, false);
    for (const char* type : {"string", "language", "font"})
        if (const CZubInfoType* found = info.FindType(type))
            for (const auto& record : found->GetRecords())
                record->GetString("val", nullptr);
    return 0;
}
