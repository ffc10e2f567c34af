// The whole game on the X server (run under Xvfb): the scripted player
// plays a main level to its end, ends a game at its game-over panel, plays
// the duel at level 3 and a racing round,
// and a screenshot of each mode's layout is kept in the build tree: tiles,
// a word being built, the target-word panel, the meters and the picture
// with some pieces uncovered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/PieceGrid.h"
#include "game/play/PlayState.h"
#include "game/play/PlayCommands.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/DataDir.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "tests/game/play/PlayGameFixture.h"

namespace fs = std::filesystem;

namespace {
constexpr DWORD kLevelBudgetMs = 15 * 60 * 1000;

class PlayScreenshotTest : public PlayGameFixture {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        PlayGameFixture::SetUp();
    }
    // Plays until a share of the picture shows, then types part of a word
    // and keeps the screen.
    void PlayAndShoot(const std::string& name)
    {
        ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_PLAYING; }, 20000));
        ASSERT_TRUE(m_Player.PlayUntil([] { return g_PuzzleView.GetPercent(PIECE_PLAYER) >= 30 || Step() != 2; },
                                       kLevelBudgetMs, true));
        m_Game.RunFor(1500);  // the last piece's fade
        std::vector<std::string> words = m_Player.FindWords();
        if (!words.empty())
            for (size_t i = 0; i + 1 < words.front().size(); ++i)
                m_Player.PressKey(static_cast<unsigned char>(words.front()[i]));
        m_Game.RunFor(300);
        std::string path = std::string(TL_SHOT_DIR) + "/shot-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(fs::file_size(path), 10000u) << "a screen with something on it";
        m_Player.PressKey(VK_HOME);
    }
    bool PlayToTheEnd()
    {
        return m_Player.PlayUntil([] { return Step() != PLAYSTEP_PLAYING || g_GameModeMgr.IsDone(); },
                                  kLevelBudgetMs);
    }
};

TEST_F(PlayScreenshotTest, AMainLevelIsPlayedToItsEnd)
{
    PlayAndShoot("main");
    ASSERT_TRUE(PlayToTheEnd());
    m_Game.RunFor(6000);
    ASSERT_TRUE(m_Game.SaveScreenshot(std::string(TL_SHOT_DIR) + "/shot-main-end.png"));
}

TEST_F(PlayScreenshotTest, AnEndedGameShowsItsGameOverPanel)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    g_BoxParams.m_nPressedButton = CMD_BOX_YES;
    Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000));
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000))
        << "the panel's body arms the end";
    m_Game.RunFor(500);
    const std::string path = std::string(TL_SHOT_DIR) + "/shot-gameover.png";
    ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
    EXPECT_GT(fs::file_size(path), 10000u);
}

TEST_F(PlayScreenshotTest, TheDuelAtLevelThreeIsPlayedAgainstTheBlocker)
{
    NewGame(GM_MAIN, 3);
    PlayAndShoot("duel");
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL);
    ASSERT_TRUE(PlayToTheEnd());
}
TEST_F(PlayScreenshotTest, ARacingRoundIsPlayedAgainstThreeBuiltInRecordings)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    PlayAndShoot("racing");
    EXPECT_EQ(g_nGameMode, GM_RACING);
    ASSERT_TRUE(m_Player.PlayUntil([] { return Step() != PLAYSTEP_PLAYING; }, kLevelBudgetMs));
}
}  // namespace
