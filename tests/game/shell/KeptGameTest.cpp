// The finished game kept in the settings file until its name is given: what
// a kill leaves on disk must come back whole at the next start, and a copy
// that is gone, damaged or of no points keeps nothing.
#include "game/shell/KeptGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/shell/SettingsFile.h"
#include "platform/win32/Profile.h"
#include "tests/support/ScratchDir.h"

namespace {
class KeptGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sPath = (TestScratchDir() / "tl_kept_game_test.ini").string();
        std::remove(m_sPath.c_str());
    }
    std::string Value(const char* key) const
    {
        char buffer[2048];
        GetPrivateProfileStringA("Scores", key, "<missing>", buffer, sizeof buffer, m_sPath.c_str());
        return buffer;
    }
    static SKeptGame AGame()
    {
        SKeptGame game;
        game.m_nLevel = 7;
        game.m_nScore = 194000;
        game.m_fAverageWordLength = 4.8571429f;  // 34 letters in 7 words
        game.m_sGameGuid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
        game.m_sInstallGuid = "{0AB1C2D3-0000-4000-8000-00000000C0DE}";
        game.m_nProgramStart = 134100000000000000ULL;
        game.m_nGameStart = 134100000100000000ULL;
        game.m_nGameEnd = 134100004200000000ULL;
        return game;
    }

    std::string m_sPath;
};

TEST_F(KeptGameTest, TheNextStartReadsTheGameBackWhole)
{
    CKeptGame kept;
    kept.Keep(AGame());
    const CSettingsFile file(m_sPath);
    kept.Save(file);
    EXPECT_EQ(Value("kept").find("194000"), std::string::npos) << "scrambled as the home table is";

    CKeptGame next;
    next.Load(file);
    ASSERT_TRUE(next.IsKept());
    const SKeptGame& game = next.Get();
    const SKeptGame made = AGame();
    EXPECT_EQ(game.m_nLevel, made.m_nLevel);
    EXPECT_EQ(game.m_nScore, made.m_nScore);
    EXPECT_EQ(game.m_fAverageWordLength, made.m_fAverageWordLength) << "to the last bit: the row stores it x 1000";
    EXPECT_EQ(game.m_sGameGuid, made.m_sGameGuid);
    EXPECT_EQ(game.m_sInstallGuid, made.m_sInstallGuid);
    EXPECT_EQ(game.m_nProgramStart, made.m_nProgramStart);
    EXPECT_EQ(game.m_nGameStart, made.m_nGameStart);
    EXPECT_EQ(game.m_nGameEnd, made.m_nGameEnd);
}

TEST_F(KeptGameTest, AGameNamedOrOfNoPointsLeavesNoKeyBehind)
{
    const CSettingsFile file(m_sPath);
    CKeptGame kept;
    kept.Keep(AGame());
    kept.Save(file);
    kept.Forget();
    kept.Save(file);
    EXPECT_EQ(Value("kept"), "<missing>");

    SKeptGame nothing = AGame();
    nothing.m_nScore = 0;
    kept.Keep(nothing);
    EXPECT_FALSE(kept.IsKept());
    kept.Save(file);
    EXPECT_EQ(Value("kept"), "<missing>");
}

// What a player's editor or a damaged disk may leave in the key.
TEST_F(KeptGameTest, ACopyThatDoesNotReadKeepsNothing)
{
    const char* const damaged[] = {
        "kept=",
        "kept=not letters at all",
        "kept=abcdefgh",
    };
    for (const char* line : damaged) {
        std::ofstream(m_sPath) << "[Scores]\n" << line << "\n";
        CKeptGame kept;
        kept.Keep(AGame());
        kept.Load(CSettingsFile(m_sPath));
        EXPECT_FALSE(kept.IsKept()) << line;
    }
}
}  // namespace
