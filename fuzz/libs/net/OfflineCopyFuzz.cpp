// The leaderboard's offline copy read back from the settings file, whose
// [Scores] value comes from the fuzzer (fuzz/support/StoredScoresFile.h).
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/StoredScoresFile.h"
#include "libs/net/ZubLeaderBoard.h"
#include "libs/net/ZubServerPost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CZubServerPost s_Queue;  // never started: the client only needs one to exist
    static std::unique_ptr<CZubLeaderBoard> s_pBoard = [] {
        auto board = std::make_unique<CZubLeaderBoard>();
        board->Init(&s_Queue, "h", "/p", "tl", "v1.1", nullptr, nullptr, 0, nullptr, nullptr);
        return board;
    }();
    static const std::string s_sPath = FuzzScratchFolder("tl_fuzz_offline") + "settings.ini";
    if (!WriteStoredScoresFile(data, size, s_sPath))
        return 0;
    if (s_pBoard->LoadOffline("tavelore", s_sPath.c_str(), "Scores")) {
        char name[32];
        for (int i = 1; i <= 25; ++i) {
            s_pBoard->GetValue(i, "name", name, sizeof(name));
            s_pBoard->GetValueInt(i, "score", 0);
            s_pBoard->GetValueInt64(i, "gameend", 0);
            s_pBoard->GetValueBool(i, "demo", true);
        }
    }
    return 0;
}
