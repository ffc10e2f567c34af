// The score-name box's posting sequence against the game test server: the
// new row reaches the world boards and comes back at its rank; failures end
// the sequence with every request cancelled and the local row kept; the
// requests start one after another or at the latest 333 ms apart.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/PostGameScore.h"
#include "game/screens/ScorePosting.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/screens/ScoreTablesFixture.h"
#include "tests/game/screens/ScoreTestUtil.h"

namespace {

// A manager that answers as told, counting what it was asked.
class CScriptedTable : public CHighScoreMgrBase {
public:
    // Put and get share one Begin, so m_nStarts counts whichever of the two the sequence asks for.
    bool BeginPutEntriesToServer() override { return Begin(); }
    bool BeginGetEntriesFromServer() override { return Begin(); }
    int Update() override { return m_nStatus; }
    void Cancel() override { ++m_nCancels; }
    bool Begin()
    {
        ++m_nStarts;
        // A declined start is counted too but leaves the status as it was, so a test can tell
        // "asked and refused" from "not asked".
        if (m_bAccept)
            m_nStatus = SCORES_BUSY;
        return m_bAccept;
    }
    bool m_bAccept = true;
    // Tests write this directly to end a request, since Update only hands it back.
    int m_nStatus = SCORES_IDLE;
    int m_nStarts = 0;
    int m_nCancels = 0;
};

class ScorePosting : public ScoreTablesFixture {
protected:
    void SetUp() override { StartTables(SScoreServerSettings(), "posting.ini"); }
    // The box's sequence, run frame by frame to its end.
    EPostingResult RunSequence()
    {
        // The order of the arguments is the order of the requests: the local table puts, then the
        // daily, all-time and racing tables get.
        CScorePosting posting(&Table(SCORE_TABLE_LOCAL), &Table(SCORE_TABLE_DAILY), &Table(SCORE_TABLE_ALLTIME),
                              &g_RacingScoreTable);
        posting.Begin(GetTimeMs());
        EPostingResult result = POSTING_RUNNING;
        // The lambda stores each result in the outer variable. If polling gives up first,
        // POSTING_RUNNING is returned and the caller's comparison fails.
        PollUntil([&] { return (result = posting.Update(GetTimeMs())) != POSTING_RUNNING; }, 30000);
        return result;
    }
};

TEST_F(ScorePosting, TheNewRowReachesBothBoardsAndIsShownOnceAtItsRank)
{
    // The leader's 900 points on each board beat Zoe's 400, which is why both ranks come back as
    // 2.
    m_Server.AddLeaderRow("tavelore_daily", {{"name", "Top"}, {"score", "900"}, {"level", "5"}});
    m_Server.AddLeaderRow("tavelore_alltime", {{"name", "Top"}, {"score", "900"}, {"level", "5"}});
    ASSERT_TRUE(PostGameScore("Zoe", PictureGame(400, "{z1}")));
    ASSERT_EQ(RunSequence(), POSTING_DONE);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nDaily, 2);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nAllTime, 2);
    MergeLastPostedGame(g_LastPostedGame, Table(SCORE_TABLE_DAILY), Table(SCORE_TABLE_ALLTIME));
    for (int table : {SCORE_TABLE_DAILY, SCORE_TABLE_ALLTIME}) {
        ASSERT_EQ(Table(table).GetCount(), 2) << "the fetched row is not added a second time";
        EXPECT_STREQ(Table(table).GetEntry(1).name, "Zoe");
    }
    EXPECT_EQ(Table(SCORE_TABLE_LOCAL).GetEntry(0).successfulpostsdaily, 1);
}

TEST_F(ScorePosting, ARowMissingFromAFullBoardTakesItsRankAndTheLastRowGoes)
{
    CHighScoreMgr& daily = Table(SCORE_TABLE_DAILY);
    // Fills the board with 1000, 990, 980 and so on, so that a score of 995 belongs between R0 and
    // R1, at rank 2.
    for (int i = 0; i < daily.GetCapacity(); ++i)
        ASSERT_TRUE(daily.AddEntry(MakeRow(("R" + std::to_string(i)).c_str(), 1000 - 10 * i)));
    const CHighScoreEntry row = MakeRow("New", 995);
    ASSERT_TRUE(MergeNewRow(daily, &row, 2));
    ASSERT_EQ(daily.GetCount(), daily.GetCapacity());
    EXPECT_STREQ(daily.GetEntry(1).name, "New");
    // The board was full, so the insertion pushes out the last row, R(capacity - 1), and
    // R(capacity - 2) becomes the last.
    EXPECT_STREQ(daily.GetEntry(daily.GetCount() - 1).name, ("R" + std::to_string(daily.GetCapacity() - 2)).c_str());
    EXPECT_FALSE(MergeNewRow(daily, &row, 2)) << "already there";
    // Ranks count from 1, so 0, negative ranks and ranks past the board's rows are refused.
    for (int rank : {0, -1, CHighScoreMgr::kBoardRows + 1})
        EXPECT_FALSE(MergeNewRow(daily, &row, rank)) << rank;
    EXPECT_FALSE(MergeNewRow(daily, nullptr, 1));
}

TEST_F(ScorePosting, WithTheServerDownTheSequenceFailsAndTheLocalRowStays)
{
    ASSERT_TRUE(PostGameScore("Kai", PictureGame(300, "{k1}")));
    // The same local row goes through each fault in turn, so a failure must neither remove it nor
    // count it as posted.
    for (EServerFault fault : {EServerFault::Drop, EServerFault::ErrorPage, EServerFault::Garbage}) {
        m_Server.Http().SetFault({fault, 0, 300});
        EXPECT_EQ(RunSequence(), POSTING_FAILED) << static_cast<int>(fault);
        ASSERT_EQ(Table(SCORE_TABLE_LOCAL).GetCount(), 1);
        EXPECT_STREQ(Table(SCORE_TABLE_LOCAL).GetEntry(0).name, "Kai");
        EXPECT_EQ(Table(SCORE_TABLE_LOCAL).GetEntry(0).successfulpostsdaily, 0);
    }
    m_Server.Http().SetFault({});
    EXPECT_EQ(RunSequence(), POSTING_DONE) << "a failed sequence leaves nothing busy";
    // Unlike the faults above, here no server is running at all.
    m_Server.Stop();
    EXPECT_EQ(RunSequence(), POSTING_FAILED);
}

TEST(ScorePostingOrder, RequestsFollowOneAnotherOrStartAtTheLatest333MsApart)
{
    CScriptedTable tables[REQUEST_COUNT];
    CScorePosting posting(&tables[0], &tables[1], &tables[2], &tables[3]);
    // Time is passed in by hand, so the limits can be checked to the millisecond without waiting.
    posting.Begin(1000);
    EXPECT_EQ(posting.Update(1000), POSTING_RUNNING);
    EXPECT_EQ(tables[0].m_nStarts, 1);
    EXPECT_EQ(posting.Update(1332), POSTING_RUNNING);
    EXPECT_EQ(tables[1].m_nStarts, 0) << "the put is still busy";
    // 1000 + 333 = 1333 is the latest start of the second request, even with the first still busy.
    posting.Update(1333);
    EXPECT_EQ(tables[1].m_nStarts, 1);
    tables[1].m_nStatus = SCORES_DONE;
    posting.Update(1334);
    EXPECT_EQ(tables[2].m_nStarts, 1) << "the request before it ended";
    // The limits count from Begin and not from the previous start: the fourth request is due at
    // 1000 + 3 * 333 = 1999, although the third started early, at 1334.
    posting.Update(1998);
    EXPECT_EQ(tables[3].m_nStarts, 0);
    posting.Update(1999);
    EXPECT_EQ(tables[3].m_nStarts, 1) << "999 ms after the start at the latest";
    // The sequence is done only when the requests have ended, the put included, which has been
    // busy since the start.
    for (CScriptedTable& table : tables)
        table.m_nStatus = SCORES_DONE;
    EXPECT_EQ(posting.Update(2000), POSTING_DONE);
    EXPECT_FALSE(posting.IsRunning());
    EXPECT_EQ(tables[0].m_nCancels, 0);
}

TEST(ScorePostingOrder, ADeclinedRequestEndsTheSequenceWithEveryRequestCancelled)
{
    CScriptedTable tables[REQUEST_COUNT];
    tables[1].m_bAccept = false;
    CScorePosting posting(&tables[0], &tables[1], &tables[2], &tables[3]);
    posting.Begin(0);
    tables[0].m_nStatus = SCORES_IDLE;  // nothing to put
    tables[0].m_bAccept = false;
    EXPECT_EQ(posting.Update(0), POSTING_FAILED) << "the put declined";
    // Cancel reaches the tables whose requests were never started as well.
    for (CScriptedTable& table : tables)
        EXPECT_EQ(table.m_nCancels, 1);

    CScriptedTable second[REQUEST_COUNT];
    second[1].m_bAccept = false;
    CScorePosting other(&second[0], &second[1], &second[2], &second[3]);
    other.Begin(0);
    EXPECT_EQ(other.Update(0), POSTING_RUNNING);
    // Ending the put lets the daily get start at once, at 1 ms, where it is declined.
    second[0].m_nStatus = SCORES_DONE;
    EXPECT_EQ(other.Update(1), POSTING_FAILED) << "the daily get declined";
    EXPECT_EQ(second[2].m_nStarts, 0);
}

}  // namespace
