// After a game, in the whole game on a scripted clock: the scripted player
// types a name in the score-name box, the score lands in the local table
// and, through the game test server, in the daily and all-time boards at
// its rank; with the server down the failure box shows and the local row
// stays; the box closes onto the scores screen.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameMgr.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/Options.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameTestServer.h"

namespace {

class ScoreEntryFlow : public PlayGameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        PlayGameFixture::SetUp();
        g_bDisableWorldRecords = false;
    }
    void TearDown() override
    {
        PlayGameFixture::TearDown();
        m_Server.Stop();
    }
    static CScoreNameState* Box() { return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState()); }
    static int CurrentId() { return g_StateMgr.GetCurrentState()->GetId(); }
    // Ends the game and types the name into the box that opens.
    void EndGameAndTypeName(const std::string& name)
    {
        ASSERT_TRUE(PlayAndEndGame());
        ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
        m_Player.TypeText(name);
        EXPECT_EQ(Box()->GetNameField().GetName(), name);
        m_Player.PressKey(VK_RETURN);
    }
    static int LocalRowOf(const std::string& name)
    {
        const CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
        for (int i = 0; i < local.GetCount(); ++i)
            if (name == local.GetEntry(i).name)
                return i;
        return -1;
    }

    CGameTestServer m_Server;
};

TEST_F(ScoreEntryFlow, ATypedNameLandsInTheLocalTableAndBothWorldBoardsAtItsRank)
{
    m_Server.AddLeaderRow("tavelore_daily", {{"name", "Champ"}, {"score", "99999"}, {"level", "9"}});
    EndGameAndTypeName("Quinn");
    const int score = g_nScore;
    ASSERT_GT(score, 0);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000)) << "the box closes by itself";
    const int row = LocalRowOf("Quinn");
    ASSERT_GE(row, 0);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(row).score, score);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nDaily, 2);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nAllTime, 1);
    const CHighScoreMgr& daily = g_aHighScoreTables[SCORE_TABLE_DAILY];
    const CHighScoreMgr& allTime = g_aHighScoreTables[SCORE_TABLE_ALLTIME];
    ASSERT_EQ(daily.GetCount(), 2);
    EXPECT_STREQ(daily.GetEntry(1).name, "Quinn");
    ASSERT_EQ(allTime.GetCount(), 1);
    EXPECT_STREQ(allTime.GetEntry(0).name, "Quinn");
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), "Quinn") << "offered next time";
}

TEST_F(ScoreEntryFlow, WithTheServerDownTheFailureBoxShowsAndTheLocalRowStays)
{
    m_Server.Http().SetFault({EServerFault::Drop, 0, 0});
    EndGameAndTypeName("Rae");
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() && Box()->HasFailed(); }, 20000));
    EXPECT_GE(LocalRowOf("Rae"), 0);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(LocalRowOf("Rae")).successfulpostsdaily, 0);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 5000));
    EXPECT_GE(LocalRowOf("Rae"), 0);
}

}  // namespace
