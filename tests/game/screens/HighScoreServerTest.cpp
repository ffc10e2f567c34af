// The tables against the game-server stand-in: which rows a put sends to
// which board and how their counters move, the rank of the last posted game
// coming back in a get, the server's failure modes, and board answers whose
// rows break the rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/screens/HighScoreMgr.h"
#include "libs/net/NetSettings.h"
#include "libs/net/ZubServerPost.h"
#include "tests/game/screens/ScoreTestUtil.h"
#include "tests/support/GameTestServer.h"

namespace {

// Rows travel from m_Local through the queue to the server, and the tests then look at the
// server's boards, the rows' counters and m_Ranks. m_Daily shares the queue and reads the daily
// board back. A Begin call only starts a request; RunToEnd carries it to its result, so the checks
// have to come after it.
class ScoreServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(m_Queue.Init());
        ASSERT_TRUE(m_Local.Init(&m_Queue, SScoreServerSettings(), "tavelore", 25));
        ASSERT_TRUE(m_Daily.Init(&m_Queue, SScoreServerSettings(), "tavelore_daily", 20));
        // Only m_Local reports ranks, so a later get through m_Daily leaves the values in m_Ranks
        // as they were.
        m_Local.SetRankOutput(&m_Ranks);
    }
    void TearDown() override
    {
        // Both tables were given a pointer to m_Queue, so they finish before it does, and the
        // server stops last, once nothing can still be talking to it. TearDown also runs when an
        // ASSERT in SetUp has failed.
        m_Local.Term();
        m_Daily.Term();
        m_Queue.Term();
        m_Server.Stop();
    }
    // The names that arrived on a board, over every put so far.
    std::set<std::string> NamesOn(const std::string& board)
    {
        // A set folds repeated names together, so it tells whether a name arrived but not how
        // often.
        std::set<std::string> names;
        for (const SLeaderRow& row : m_Server.Board(board))
            names.insert(FormField(row.m_Fields, "name"));
        return names;
    }

    CGameTestServer m_Server;
    CZubServerPost m_Queue;
    CHighScoreMgr m_Local, m_Daily;
    SPostedRanks m_Ranks;
};

TEST_F(ScoreServer, APutSendsEachRowToTheBoardsItsRulesAllow)
{
    // Posting and counting are checked apart, because a counter can rise for a board the row was
    // not sent to.
    struct Case {
        CHighScoreEntry row;
        bool daily, alltime;  // posted there
        int dailyAfter, alltimeAfter;
    };
    // The last two arguments of MakeRow are the daily and all-time counters before the put. Older
    // goes from 5 and 1 to 6 and 2; AllDone goes from 2 to 3 on the daily board and stays at 3 on
    // the all-time one. zUBRANE is held back from both boards whatever its letter case, yet
    // ZubraneOld is posted, so the whole name has to match. A score of 0 goes to the daily board
    // only.
    const Case cases[] = {
        {MakeRow("Fresh", 90, 1, 1.0, 0, 0), true, true, 1, 1},
        {MakeRow("Old", 80, 1, 25.0, 0, 0), false, true, 1, 1},        // past 24 hours: counted, not posted
        {MakeRow("Older", 70, 1, 48.0, 5, 1), false, true, 6, 2},      // and still counted past 3
        {MakeRow("DailyDone", 60, 1, 1.0, 3, 0), false, true, 3, 1},
        {MakeRow("AllDone", 50, 1, 1.0, 2, 3), true, false, 3, 3},
        {MakeRow("zUBRANE", 40, 1, 1.0, 0, 0), false, false, 0, 0},
        {MakeRow("ZubraneOld", 30, 1, 30.0, 0, 0), false, true, 1, 1},
        {MakeRow("Nil", 0, 1, 1.0, 0, 0), true, false, 1, 0},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(m_Local.AddEntry(c.row));
    // At 30 hours and with a score above 0, this row would reach the all-time board like Old does,
    // so its absence there can only come from its name.
    CHighScoreEntry house = MakeRow("Zubrane", 1, 1, 30.0);
    ASSERT_TRUE(m_Local.AddEntry(house));

    ASSERT_TRUE(m_Local.BeginPutEntriesToServer());
    EXPECT_FALSE(m_Local.BeginPutEntriesToServer()) << "one put at a time";
    EXPECT_FALSE(m_Local.BeginGetEntriesFromServer());
    ASSERT_EQ(RunToEnd(m_Local), SCORES_DONE);

    std::set<std::string> daily = NamesOn("tavelore_daily"), alltime = NamesOn("tavelore_alltime");
    for (const Case& c : cases) {
        // The table sorts by score, so rows are found by game id and not by position: the house
        // row with score 1 lands ahead of Nil with 0, which moves Nil from index 7 to 8.
        const CHighScoreEntry& row = m_Local.GetEntry(m_Local.FindGame(c.row.gameguid));
        EXPECT_EQ(daily.count(c.row.name) == 1, c.daily) << c.row.name;
        EXPECT_EQ(alltime.count(c.row.name) == 1, c.alltime) << c.row.name;
        EXPECT_EQ(row.successfulpostsdaily, c.dailyAfter) << c.row.name;
        EXPECT_EQ(row.successfulpostsalltime, c.alltimeAfter) << c.row.name;
    }
    EXPECT_EQ(alltime.count("Zubrane"), 0u);
    // Fields in a put carry their row number in brackets, counted from 1.
    const SReceived put = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_LEADERBOARD)).front();
    EXPECT_EQ(FormField(put.m_Fields, "details[1]"), "none");
    EXPECT_EQ(FormField(put.m_Fields, "successfulpostsdaily[1]"), "") << "counters stay at home";
}

TEST_F(ScoreServer, TheLastPostedGameGetsItsRanksAndShowsInTheBoardAtThatRank)
{
    // These three rows are on the daily board only, so the two ranks of the same game come out
    // different.
    for (int score : {900, 500, 100})
        m_Server.AddLeaderRow("tavelore_daily", {{"name", "W" + std::to_string(score)}, {"score", std::to_string(score)},
                                                 {"level", "2"}, {"gameguid", "{w" + std::to_string(score) + "}"}});
    // Counters of 1 are below the limit of 3, so Old is sent again to both boards and counts in
    // both ranks.
    ASSERT_TRUE(m_Local.AddEntry(MakeRow("Old", 950, 3, 2.0, 1, 1)));
    // The ampersand would split the name in two if the form text did not escape it on the way out
    // and back.
    ASSERT_TRUE(m_Local.AddEntry(MakeRow("Me&You", 600, 4)));
    m_Local.SetLastPosted(m_Local.FindGame("{Me&You}"));
    ASSERT_TRUE(m_Local.BeginPutEntriesToServer());
    ASSERT_EQ(RunToEnd(m_Local), SCORES_DONE);
    // The daily board now holds 950, 900, 600, 500 and 100, which puts 600 third; the all-time
    // board holds 950 and 600, which puts it second.
    EXPECT_EQ(m_Ranks.m_nDaily, 3) << "behind Old (950) and W900";
    EXPECT_EQ(m_Ranks.m_nAllTime, 2) << "behind Old only";

    ASSERT_TRUE(m_Daily.BeginGetEntriesFromServer());
    ASSERT_EQ(RunToEnd(m_Daily), SCORES_DONE);
    ASSERT_EQ(m_Daily.GetCount(), 5);
    // Ranks count from 1 and table rows from 0, so rank 3 is row 2.
    const CHighScoreEntry& mine = m_Daily.GetEntry(m_Ranks.m_nDaily - 1);
    EXPECT_STREQ(mine.name, "Me&You");
    EXPECT_EQ(mine.score, 600);
    EXPECT_EQ(mine.level, 4);
    EXPECT_EQ(mine.details, "none");
    // The counters are not sent, so the copy read from the board starts at 0 although the local
    // row has been counted once.
    EXPECT_EQ(mine.successfulpostsdaily, 0);

    // Posted again: the board keeps one row of the game, and its rank is
    // asked only for a row never posted before.
    m_Ranks = SPostedRanks();
    // After the first put Old stands at 2 and Me&You at 1, both still under the limit, so both go
    // out again and the unchanged board size shows that they replaced their earlier rows.
    ASSERT_TRUE(m_Local.BeginPutEntriesToServer());
    ASSERT_EQ(RunToEnd(m_Local), SCORES_DONE);
    EXPECT_EQ(m_Ranks.m_nDaily, 0);
    EXPECT_EQ(m_Server.Board("tavelore_daily").size(), 5u);
}

TEST_F(ScoreServer, FailuresRaiseNoCounterAndLeaveAnEmptyBoard)
{
    struct Case { SServerFault fault; int result; };
    const Case cases[] = {
        {{EServerFault::Drop, 0, 0}, SCORES_FAILED},
        {{EServerFault::ErrorPage, 0, 0}, SCORES_FAILED},
        {{EServerFault::Garbage, 0, 300}, SCORES_FAILED},
        {{EServerFault::TooLong, 0, 200000}, SCORES_FAILED},
        {{EServerFault::Delay, 300, 0}, SCORES_DONE},
    };
    // With a row waiting on the board, an empty table after a get means the request failed and not
    // that there was nothing to read.
    m_Server.AddLeaderRow("tavelore_daily", {{"name", "Ann"}, {"score", "5"}});
    for (const Case& c : cases) {
        // Each case starts from a new row with its counters at 0; otherwise counts would carry
        // over from one case to the next.
        m_Local.Clear();
        ASSERT_TRUE(m_Local.AddEntry(MakeRow("Kim", 10)));
        // The fault stays in force for both the put and the get below, and is lifted at the end of
        // the case.
        m_Server.Http().SetFault(c.fault);
        ASSERT_TRUE(m_Local.BeginPutEntriesToServer());
        EXPECT_EQ(RunToEnd(m_Local), c.result) << static_cast<int>(c.fault.m_eKind);
        int raised = c.result == SCORES_DONE ? 1 : 0;
        EXPECT_EQ(m_Local.GetEntry(0).successfulpostsdaily, raised);
        EXPECT_EQ(m_Local.GetEntry(0).successfulpostsalltime, raised);

        ASSERT_TRUE(m_Daily.BeginGetEntriesFromServer()) << "a failed request does not block the next";
        EXPECT_EQ(RunToEnd(m_Daily), c.result);
        // The two rows are Ann and Kim. Kim has the same game id in every case, so repeated puts
        // cannot add a second Kim.
        EXPECT_EQ(m_Daily.GetCount(), c.result == SCORES_DONE ? 2 : 0);
        m_Server.Http().SetFault({});
    }
}

TEST_F(ScoreServer, OnlyTheBoardThatTookTheRowsCountsThem)
{
    // The all-time board's servlet fails; the daily one answers.
    m_Server.Http().SetFaultPolicy([](const SHttpRequest& request, int) {
        // The request body has to be unwrapped before the board's name can be found in it.
        bool alltime = UnwrapBody(request.m_Body).m_Plain.find("board=tavelore_alltime") != std::string::npos;
        return alltime ? SServerFault{EServerFault::ErrorPage, 0, 0} : SServerFault{};
    });
    ASSERT_TRUE(m_Local.AddEntry(MakeRow("Kim", 10)));
    m_Local.SetLastPosted(0);
    ASSERT_TRUE(m_Local.BeginPutEntriesToServer());
    // One failed board makes the whole put a failure, yet the board that answered keeps its count
    // and its rank.
    EXPECT_EQ(RunToEnd(m_Local), SCORES_FAILED);
    EXPECT_EQ(m_Local.GetEntry(0).successfulpostsdaily, 1);
    EXPECT_EQ(m_Local.GetEntry(0).successfulpostsalltime, 0);
    EXPECT_EQ(m_Ranks.m_nDaily, 1);
    EXPECT_EQ(m_Ranks.m_nAllTime, 0);
}

TEST_F(ScoreServer, BoardRowsThatBreakTheRulesAreNotShownAndLongTextsAreCut)
{
    // Kept are the rows with 900, 700, 300 and 200. A negative score, a name starting with 0, a
    // missing name and a negative level each cost a row its place, while a missing level does not.
    const std::vector<FormFields> rows = {
        {{"name", "Good"}, {"score", "900"}, {"level", "3"}},
        {{"name", "Negative"}, {"score", "-800"}},
        {{"name", std::string(40, 'L')}, {"score", "700"}},
        {{"name", "0wn"}, {"score", "600"}},
        {{"score", "500"}},
        {{"name", "BadLevel"}, {"score", "400"}, {"level", "-3"}},
        {{"name", "LongGuid"}, {"score", "300"}, {"gameguid", std::string(80, 'g')}},
        {{"name", "Also Good"}, {"score", "200"}, {"details", std::string(70000, 'd')}},
    };
    for (const FormFields& row : rows)
        m_Server.AddLeaderRow("tavelore_daily", row);
    ASSERT_TRUE(m_Daily.BeginGetEntriesFromServer());
    ASSERT_EQ(RunToEnd(m_Daily), SCORES_DONE);
    ASSERT_EQ(m_Daily.GetCount(), 4);
    EXPECT_STREQ(m_Daily.GetEntry(0).name, "Good");
    // The size includes the closing zero, so 40 letters are cut to one less than the field.
    EXPECT_EQ(m_Daily.GetEntry(1).name, std::string(CHighScoreEntry::kNameSize - 1, 'L')) << "cut, not refused";
    EXPECT_STREQ(m_Daily.GetEntry(2).name, "LongGuid");
    EXPECT_EQ(m_Daily.GetEntry(2).gameguid, std::string(CHighScoreEntry::kGuidSize - 1, 'g'));
    EXPECT_STREQ(m_Daily.GetEntry(3).name, "Also Good");
    EXPECT_EQ(m_Daily.GetEntry(3).details.size(), CHighScoreEntry::kDetailsSize - 1) << "cut, not refused";
}

TEST_F(ScoreServer, ATableWithNothingToPostStaysIdle)
{
    ASSERT_TRUE(m_Local.AddEntry(MakeRow("Zubrane", 10)));
    // True here means that nothing went wrong, not that a put is under way: the only row is barred
    // from both boards by its name, so no request is made and the table stays idle.
    EXPECT_TRUE(m_Local.BeginPutEntriesToServer());
    EXPECT_EQ(m_Local.Update(), SCORES_IDLE);
    EXPECT_TRUE(m_Server.Received().empty());
}

}  // namespace
