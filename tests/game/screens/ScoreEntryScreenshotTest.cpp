// What a player sees of the score-name box: the name entry with the offered
// name selected, emptied (OK greyed until a name is typed), with a name the
// table refuses and its reason, with an accented name and a refused letter,
// and with a typed name, the working box while the server is slow, and the
// failure box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/game/screens/ScoreEntryGame.h"

namespace {

class ScoreEntryShots : public ScoreEntryFlow {
protected:
    void Shoot(const std::string& name)
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-scorename-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a screen with something on it";
    }
};

TEST_F(ScoreEntryShots, TheNameEntryTheWorkingBoxAndTheFailureBox)
{
    std::snprintf(g_GameMgr.GetHighScoreDefaultName(), kMaxScoreNameLetters + 1, "%s", "Pat Last Time");
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
    m_Game.RunFor(600);
    Shoot("offered");
    m_Player.TypeText("\b");
    m_Game.RunFor(100);
    Shoot("empty");
    m_Player.TypeText("007");
    m_Game.RunFor(100);
    Shoot("refused");
    m_Player.TypeText("\b\b\b");
    m_Player.TypeDesktopText("Zo\xC3\xAB\xE4\xB8\xAD");
    m_Game.RunFor(100);
    Shoot("accented");
    m_Player.TypeText("\b\b\b");
    m_Player.TypeText("Sam the Word Smith");
    m_Game.RunFor(100);
    Shoot("name");
    // The server holds the post, so the box is still at work when looked at.
    m_Server.Http().SetFault({EServerFault::Hold, 0, 0});
    m_Player.PressKey(VK_RETURN);
    m_Game.RunFor(400);
    ASSERT_TRUE(Box() && Box()->IsWorking());
    Shoot("working");
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() && Box()->HasFailed(); }, 2000)) << "Cancel shows the failure box";
    m_Game.RunFor(100);
    Shoot("failed");
}

TEST_F(ScoreEntryShots, TheNoticeOfAGameWithACode)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    g_bCheated = true;  // as a typed code leaves it
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
    m_Game.RunFor(600);
    Shoot("cheater");
}

}  // namespace
