// The game-play tip at the start of a level: the level waits for the tips
// box and goes on when it closes, however it closes, or at once without one.
#include <gtest/gtest.h>

#include "game/play/PlayGlobals.h"
#include "game/screens/GamePlayState.h"
#include "game/shell/Options.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {
class TipStepTest : public PlayGameFixture {
protected:
    void SetUp() override
    {
        m_Game.KeepTipsOn();
        PlayGameFixture::SetUp();
    }
    static bool TipsUp() { return CHeadlessGame::CurrentStateId() == STATE_GAMEPLAY; }
    bool WaitForTips() { return m_Game.RunUntil(TipsUp, 10000); }
    // Step 3 again with the tip numbers given, as a new level would reach it.
    void AskForTipAgain(int tip)
    {
        g_nTipNumber = g_nHighestTip = tip;
        Command(CMD_PLAY_SET_STEP, PLAYSTEP_TIP);
        m_Game.RunFor(100);
    }
};

TEST_F(TipStepTest, TheFirstLevelWaitsForItsTipAndGoesOnHalfASecondAfterItCloses)
{
    ASSERT_TRUE(WaitForTips());
    m_Game.RunFor(2000);
    ASSERT_TRUE(TipsUp()) << "the tip stays until the player closes it";
    CPlayState* play = dynamic_cast<CPlayState*>(g_StateMgr.GetPausedState());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetStep(), PLAYSTEP_TIP);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return !TipsUp(); }, 2000));
    const DWORD closed = g_nGameTime;
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 2000));
    EXPECT_NEAR(static_cast<double>(g_nGameTime - closed), 500.0, 60.0);
    EXPECT_EQ(g_nTipNumber, 2) << "the next level shows the next tip";

    // Help starts the tips over from the first, in the same box.
    Command(CMD_HELP, 0);
    ASSERT_TRUE(m_Game.RunUntil(TipsUp, 1000));
    auto* tips = dynamic_cast<CGamePlayState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetShownTip(), 1);
    m_Player.CloseTipsIfUp();
}

TEST_F(TipStepTest, CancelOrNoPictureOrALaterStartLevelNeverLeavesTheLevelWaiting)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));

    AskForTipAgain(2);
    ASSERT_TRUE(TipsUp());
    Command(CMD_BOX_CANCEL, 0);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 2000)) << "a cancelled tip lets the level go on";

    // The main game has five tips: the sixth has no picture.
    AskForTipAgain(6);
    EXPECT_FALSE(TipsUp());
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING) << "at once, without waiting";

    NewGame(GM_MAIN, 2);
    ASSERT_TRUE(m_Game.RunUntil([] { return TipsUp() || Step() == PLAYSTEP_PLAYING; }, 15000));
    EXPECT_FALSE(TipsUp()) << "a game begun past level 1 shows no tips";

    g_bNeverDoGameHints = true;
    AskForTipAgain(1);
    EXPECT_FALSE(TipsUp());
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
}

TEST_F(TipStepTest, TheWordDuelShowsItsTipOncePerGame)
{
    // A game begun at level 1 meets its first duel at level 3.
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    g_nGameMode = GM_WORDDUEL;
    AskForTipAgain(4);
    ASSERT_TRUE(TipsUp()) << "the duel's one tip, whatever the main game's tip number";
    m_Player.CloseTipsIfUp();
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 2000));
    AskForTipAgain(1);
    EXPECT_FALSE(TipsUp()) << "once per game";
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
    g_nGameMode = GM_MAIN;
}
}  // namespace
