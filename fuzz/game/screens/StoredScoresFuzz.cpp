// The local table's stored copy read back from the settings file (byte 0
// odd: the rest is first wrapped in a valid scrambled copy, so the rows
// behind the check byte are reached), then written and read once more: the
// second reading keeps every row with a score.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/FuzzFiles.h"
#include "game/screens/HighScoreMgr.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubServerPost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static CZubServerPost s_Queue;  // never started: loading and saving only
    static CHighScoreMgr s_Table;
    static bool s_bReady = s_Table.Init(&s_Queue, SScoreServerSettings(), "tavelore", CHighScoreMgr::kMaxRows);
    static const std::string s_sPath = FuzzScratchFolder("tl_fuzz_stored_scores") + "settings.ini";
    if (!s_bReady)
        return 0;
    std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) && !value.empty()) {
        std::vector<char> form(2 * value.size() + 64);
        if (EncodeZubEnc1RequestBytes(value.data(), value.size(), form.data(), form.size(), 0))
            value = form.data();
    }
    std::string file = "[Scores]\ntavelore=" + value + "\n";
    FILE* out = std::fopen(s_sPath.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    s_Table.Load(s_sPath.c_str());
    int scored = 0;
    for (int i = 0; i < s_Table.GetCount(); ++i)
        scored += s_Table.GetEntry(i).score > 0;
    if (s_Table.Save(s_sPath.c_str()) != s_Table.GetCount() || s_Table.Load(s_sPath.c_str()) != scored)
        __builtin_trap();
    return 0;
}
