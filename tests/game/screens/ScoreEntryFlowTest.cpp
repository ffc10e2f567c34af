// After a game, in the whole game on a scripted clock: the scripted player
// types a name in the score-name box, the score lands in the local table
// and, through the game test server, in the daily and all-time boards at
// its rank; with the server down the failure box shows and the local row
// stays; the box closes onto the scores screen.
#include <gtest/gtest.h>

#include "tests/game/screens/ScoreEntryGame.h"

namespace {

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

TEST_F(ScoreEntryFlow, WithWorldRecordsOffTheNameIsStoredAndNothingIsPosted)
{
    g_bDisableWorldRecords = true;
    EndGameAndTypeName("Ula");
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 5000));
    EXPECT_GE(LocalRowOf("Ula"), 0);
    EXPECT_TRUE(m_Server.Board("tavelore_daily").empty());
    EXPECT_TRUE(m_Server.Board("tavelore_alltime").empty());
}

TEST_F(ScoreEntryFlow, ACheatedGameGetsTheNoticeAndNoRow)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    g_bCheated = true;
    EndGameAndTypeName("");
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000)) << "posted, then closed";
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetCount(), 0);
    EXPECT_EQ(g_LastPostedGame.m_pEntry, nullptr);
}

}  // namespace
