// The local table's stored copy read back from the settings file (its
// value from the fuzzer, fuzz/support/StoredScoresFile.h), then written and
// read once more: the second reading keeps every row with a score.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/StoredScoresFile.h"
#include "game/screens/HighScoreMgr.h"
#include "libs/net/ZubServerPost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CZubServerPost s_Queue;  // never started: loading and saving only
    static CHighScoreMgr s_Table;
    static bool s_bReady = s_Table.Init(&s_Queue, SScoreServerSettings(), "tavelore", CHighScoreMgr::kMaxRows);
    static const std::string s_sPath = FuzzScratchFolder("tl_fuzz_stored_scores") + "settings.ini";
    if (!s_bReady)
        return 0;
    if (!WriteStoredScoresFile(data, size, s_sPath))
        return 0;
    s_Table.Load(s_sPath.c_str());
    int scored = 0;
    for (int i = 0; i < s_Table.GetCount(); ++i)
        scored += s_Table.GetEntry(i).score > 0;
    if (s_Table.Save(s_sPath.c_str()) != s_Table.GetCount() || s_Table.Load(s_sPath.c_str()) != scored)
        __builtin_trap();
    return 0;
}
