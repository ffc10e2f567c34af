// The whole-game fuzz target's seeds replayed through its own entry: each
// takes the game as far as its name says, so the fuzzer starts from inputs
// that play words, end a level and end the game, not from ones that never
// leave the deal.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/game/play/PlayMonkey.h"

namespace {
struct CSeedCase {
    const char* name;
    const char* file;
    SMonkeyReach expected;
};

std::vector<uint8_t> ReadSeed(const char* file)
{
    std::ifstream in(std::string(std::getenv("TL_SOURCE_DIR")) + "/fuzz/corpus/fuzz_play_monkey/" + file,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayMonkeySeedTest : public testing::TestWithParam<CSeedCase> {};

TEST_P(PlayMonkeySeedTest, ReachesWhatItIsNamedFor)
{
    const CSeedCase& seed = GetParam();
    const std::vector<uint8_t> input = ReadSeed(seed.file);
    ASSERT_FALSE(input.empty()) << seed.file;
    const SMonkeyReach reached = PlayMonkeyInput(input.data(), input.size());
    // A seed may reach more than its name says, never less.
    EXPECT_TRUE(reached.m_bWordAccepted || !seed.expected.m_bWordAccepted) << "a word accepted";
    EXPECT_TRUE(reached.m_bLevelEnd || !seed.expected.m_bLevelEnd) << "the level-end panel";
    EXPECT_TRUE(reached.m_bGameOver || !seed.expected.m_bGameOver) << "the game over";
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, PlayMonkeySeedTest,
    testing::Values(CSeedCase{"ClickedWords", "duel_clicks.bin", {true, false, false}},
                    CSeedCase{"RacingWords", "race.bin", {true, false, false}},
                    CSeedCase{"LevelEnd", "level_end.bin", {true, true, false}},
                    CSeedCase{"GameOver", "game_over.bin", {true, false, true}}),
    [](const testing::TestParamInfo<CSeedCase>& info) { return std::string(info.param.name); });
}  // namespace
