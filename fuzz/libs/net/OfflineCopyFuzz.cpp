// The leaderboard's offline copy read back from the settings file: the
// file's bytes come from the fuzzer (byte 0 odd: the rest is first wrapped
// in a valid scrambled copy, so the rows behind the check byte are reached).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzFiles.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubLeaderBoard.h"
#include "libs/net/ZubServerPost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static CZubServerPost s_Queue;  // never started: the client only needs one to exist
    static std::unique_ptr<CZubLeaderBoard> s_pBoard = [] {
        auto board = std::make_unique<CZubLeaderBoard>();
        board->Init(&s_Queue, "h", "/p", "tl", "v1.1", nullptr, nullptr, 0, nullptr, nullptr);
        return board;
    }();
    static const std::string s_sPath = FuzzScratchFolder("tl_fuzz_offline") + "settings.ini";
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
