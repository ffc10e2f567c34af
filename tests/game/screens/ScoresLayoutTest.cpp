// The scores screen's tab hits, first tab, score and racing lines and the
// marking of the player's rows, on tables filled in the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/screens/HighScoreMgr.h"
#include "game/screens/HighScoreMgrRacing.h"
#include "game/screens/ScoresLayout.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/screens/ScoreTestUtil.h"
#include "tests/support/AccentedNames.h"

namespace {
CRacingScoreEntry MakeRacingRow(const char* name, int rank, int games, const char* daily, int dailyRank,
                                int dailyGames)
{
    CRacingScoreEntry row;
    std::snprintf(row.name, sizeof row.name, "%s", name);
    row.rank = rank;
    row.gamesplayed = games;
    row.averagelpm = 1234;
    row.averagetime = 125000;
    std::snprintf(row.dailyname, sizeof row.dailyname, "%s", daily);
    row.dailyrank = dailyRank;
    row.dailygamesplayed = dailyGames;
    row.dailyaveragelpm = 87;
    row.dailyaveragetime = 59999;
    return row;
}

// The view only points at the fixture's tables, so a test may add rows after SetUp and the next
// build sees them. Each test gets a fresh fixture, so rows and ranks don't carry over.
class ScoresLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The index is the table: 0 is local, 1 daily and 2 all-time.
        for (int i = 0; i < 3; ++i)
            m_View.m_apTables[i] = &m_aTables[i];
        m_View.m_pRacing = &m_Racing;
    }
    void AddRows(int table, int count, int topScore)
    {
        // Scores fall by 100 a row, so Row01 is the best. With topScore 5000 and three rows they
        // are 5000, 4900 and 4800.
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Row%02d", i + 1);
            ASSERT_TRUE(m_aTables[table].AddEntry(MakeRow(name, topScore - 100 * i, 5)));
        }
    }
    // The player's game, added to the local table and the given board.
    const CHighScoreEntry* PostPlayer(int score, int level, int board)
    {
        // The fixed game id ties the local row and the board row together, so the player's game
        // can be told from rows with the same name and score.
        CHighScoreEntry row = MakeRow("Player", score, level, 1.0, 0, 0, "{player-game}");
        m_aTables[0].AddEntry(row);
        // Board 0 means the local table alone, which already has the row.
        if (board)
            m_aTables[board].AddEntry(row);
        m_View.m_nGameMode = GM_MAIN;
        // Looked up by id after the add, since the score decides where the row lands. The pointer
        // leads into the local table, so tests add their other local rows first.
        m_View.m_pLastEntry = &m_aTables[0].GetEntry(m_aTables[0].FindGame("{player-game}"));
        return m_View.m_pLastEntry;
    }
    static std::vector<int> HighlightedLines(const std::vector<SScoresLine>& lines)
    {
        std::vector<int> out;
        for (const SScoresLine& line : lines)
            if (line.m_bHighlighted)
                out.push_back(line.m_nLine);
        return out;
    }

    CHighScoreMgr m_aTables[3];
    CHighScoreMgrRacing m_Racing;
    SScoresView m_View;
};
}  // namespace

TEST_F(ScoresLayoutTest, TabsAreHitWithTwoPixelsSlackAndTheLowerTabWinsWhereTheyOverlap)
{
    // The points come in pairs on both sides of an edge, and tab 0 means no hit. Tab 1 takes x =
    // 24 but not 23, and y = 100 but not 101. Between neighbours, x = 296 still belongs to tab 2
    // and 297 to tab 3.
    const struct {
        int x, y, tab;
    } cases[] = {
        {24, 67, 1},  {23, 67, 0},  {26, 66, 0},  {161, 100, 1}, {161, 101, 0}, {163, 80, 2},
        {296, 80, 2}, {297, 80, 3}, {440, 80, 3}, {449, 80, 3},  {450, 80, 4},  {575, 80, 4},
        {577, 80, 4}, {578, 80, 5}, {713, 80, 5}, {714, 80, 0},  {400, 300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitScoresTab(c.x, c.y), c.tab) << c.x << "," << c.y;
}

TEST_F(ScoresLayoutTest, TheFirstTabFollowsTheLastGamesRanks)
{
    // The cases fix the order of choice: for a score game the all-time board, then the daily
    // board, then the local table if it has rows, else the daily tab. A race opens the global tab
    // only with a result ranked 20 or better, so the rank of 3 without a result is ignored.
    const struct {
        const char* what;
        int mode, daily, allTime, localRows;
        bool race;
        int racingRank, tab;
    } cases[] = {
        {"on no board, local rows", GM_MAIN, 0, 0, 3, false, 0, SCORES_TAB_LOCAL},
        {"on no board, empty local table", GM_MAIN, 0, 0, 0, false, 0, SCORES_TAB_DAILY},
        {"daily only", GM_MAIN, 7, 0, 3, false, 0, SCORES_TAB_DAILY},
        {"all-time beats daily", GM_WORDDUEL, 2, 20, 3, false, 0, SCORES_TAB_ALLTIME},
        {"all-time rank 21 is off the board", GM_MAIN, 0, 21, 3, false, 0, SCORES_TAB_LOCAL},
        {"race in the global top 20", GM_RACING, 0, 0, 3, true, 20, SCORES_TAB_GLOBAL_RACING},
        {"race ranked 21st", GM_RACING, 0, 0, 3, true, 21, SCORES_TAB_DAILY_RACING},
        {"race without a result", GM_RACING, 0, 0, 3, false, 3, SCORES_TAB_DAILY_RACING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table and view are shared by the cases, so the local rows are cleared and each field
        // the choice depends on is set again.
        m_aTables[0].Clear();
        AddRows(0, c.localRows, 5000);
        m_View.m_nGameMode = c.mode;
        m_View.m_nDailyRank = c.daily;
        m_View.m_nAllTimeRank = c.allTime;
        m_View.m_bRaceResult = c.race;
        m_View.m_nRacingRank = c.racingRank;
        EXPECT_EQ(ChooseFirstScoresTab(m_View), c.tab);
    }
}

TEST_F(ScoresLayoutTest, ScoreLinesShowTheRowsWithTheirFormattedCells)
{
    CHighScoreEntry row = MakeRow("Alice", 1234567, 12);
    // The average is kept in thousandths of a letter: 5678 is 5.678 and is shown rounded as
    // "5.68".
    row.averagewordlength = 5678;
    ASSERT_TRUE(m_aTables[1].AddEntry(row));
    // With Alice the table gets 25 rows, more than the twenty lines shown. Her score is above
    // 10000, so she stays first.
    AddRows(1, 24, 10000);
    const std::vector<SScoresLine> lines = BuildScoreLines(SCORES_TAB_DAILY, GM_MAIN, m_View);
    ASSERT_EQ(lines.size(), 20u) << "twenty lines at most, no line 0 without a game";
    EXPECT_EQ(lines[0].m_nLine, 1);
    const std::string expected[] = {"1", "Alice", "12", "5.68", "1,234,567"};
    for (int c = 0; c < kScoresColumns; ++c)
        EXPECT_EQ(lines[0].m_asCells[c], expected[c]);
    EXPECT_EQ(lines[19].m_asCells[0], "20");
    EXPECT_TRUE(HighlightedLines(lines).empty()) << "opened from the title nothing is marked";
}

TEST_F(ScoresLayoutTest, AnEmptyTableDrawsNoLinesButThePlayersOwn)
{
    EXPECT_TRUE(BuildScoreLines(SCORES_TAB_ALLTIME, GM_MAIN, m_View).empty());
    EXPECT_TRUE(BuildRacingLines(SCORES_TAB_GLOBAL_RACING, m_View).empty());
    // The game goes into the local table only, so the all-time board is still empty when its lines
    // are built.
    PostPlayer(300, 2, 0);
    m_View.m_nAllTimeRank = 0;
    const std::vector<SScoresLine> lines = BuildScoreLines(SCORES_TAB_ALLTIME, GM_MAIN, m_View);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_nLine, 0);
    EXPECT_EQ(lines[0].m_asCells[0], "") << "no all-time rank: the rank cell stays empty";
    EXPECT_EQ(lines[0].m_asCells[1], "Player");
}

TEST_F(ScoresLayoutTest, TheLastPostedGameIsMarkedOnceAtOrAfterItsRank)
{
    AddRows(0, 4, 5000);
    AddRows(2, 10, 9000);
    // A look-alike above the player's rank is not the player's line.
    ASSERT_TRUE(m_aTables[2].AddEntry(MakeRow("Player", 8950, 4, 1.0, 0, 0, "{old-game}")));
    PostPlayer(8950, 4, 2);
    ASSERT_TRUE(m_aTables[2].AddEntry(MakeRow("Player", 8950, 4, 1.0, 0, 0, "{later-game}")));
    // A board that ranks ties alike reports 2: the older look-alike there
    // is still not the player's game.
    for (int rank : {3, 2}) {
        m_View.m_nAllTimeRank = rank;
        const std::vector<SScoresLine> allTime = BuildScoreLines(SCORES_TAB_ALLTIME, GM_MAIN, m_View);
        EXPECT_EQ(HighlightedLines(allTime), (std::vector<int>{0, 3})) << rank;
        EXPECT_EQ(allTime[0].m_asCells[0], std::to_string(rank));
    }

    // The home rank is found anew from the game's id.
    EXPECT_EQ(FindHomeRank(m_View), 1);
    const std::vector<SScoresLine> local = BuildScoreLines(SCORES_TAB_LOCAL, GM_MAIN, m_View);
    EXPECT_EQ(HighlightedLines(local), (std::vector<int>{0, 1}));
    EXPECT_EQ(local[0].m_asCells[0], "1");

    // In another mode's look the player has no line.
    EXPECT_TRUE(HighlightedLines(BuildScoreLines(SCORES_TAB_LOCAL, GM_WORDDUEL, m_View)).empty());
}

TEST_F(ScoresLayoutTest, AZeroScoreShowsItsHomeRankOnEveryTab)
{
    AddRows(0, 3, 5000);
    PostPlayer(0, 1, 0);
    m_View.m_nDailyRank = 9;
    const std::vector<SScoresLine> lines = BuildScoreLines(SCORES_TAB_DAILY, GM_MAIN, m_View);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].m_asCells[0], "4");
}

TEST_F(ScoresLayoutTest, RacingTabsShowTheirOwnHalfOfEachRow)
{
    ASSERT_TRUE(m_Racing.AddEntry(MakeRacingRow("Globe", 1, 40, "Daisy", 1, 3)));
    // This row is empty in both halves: no games for the global tab and no name for the daily one.
    ASSERT_TRUE(m_Racing.AddEntry(MakeRacingRow("Nobody", 2, 0, "", 0, 0)));
    ASSERT_TRUE(m_Racing.AddEntry(MakeRacingRow("Third", 3, 12, "Dan", 2, 1)));
    const std::vector<SScoresLine> global = BuildRacingLines(SCORES_TAB_GLOBAL_RACING, m_View);
    ASSERT_EQ(global.size(), 2u) << "a row with no games leaves its line empty";
    const std::string globalCells[] = {"1", "Globe", "40", "1,234", "2:05"};
    for (int c = 0; c < kScoresColumns; ++c)
        EXPECT_EQ(global[0].m_asCells[c], globalCells[c]);
    EXPECT_EQ(global[1].m_nLine, 3);

    const std::vector<SScoresLine> daily = BuildRacingLines(SCORES_TAB_DAILY_RACING, m_View);
    ASSERT_EQ(daily.size(), 2u) << "a daily half without a name leaves its line empty";
    // 59999 ms gives "0:59", as the part of a second is cut off and not rounded up.
    const std::string dailyCells[] = {"1", "Daisy", "3", "87", "0:59"};
    for (int c = 0; c < kScoresColumns; ++c)
        EXPECT_EQ(daily[0].m_asCells[c], dailyCells[c]);
    EXPECT_EQ(daily[1].m_asCells[1], "Dan");
}

// Names are kept in the code page, one byte a letter; the cells hold them
// as the renderer takes them, on the score tabs and on both racing tabs.
TEST_F(ScoresLayoutTest, AccentedNamesReachEveryNameCellAsTheRendererTakesThem)
{
    for (const SAccentedName& name : kAccentedNames) {
        SCOPED_TRACE(name.drawn);
        CHighScoreMgr table;
        ASSERT_TRUE(table.AddEntry(MakeRow(name.kept, 5000, 3)));
        // The view borrows tables that live for one round of the loop, so both pointers are set
        // again before any lines are built.
        m_View.m_apTables[1] = &table;
        CHighScoreMgrRacing racing;
        ASSERT_TRUE(racing.AddEntry(MakeRacingRow(name.kept, 1, 4, name.kept, 1, 2)));
        m_View.m_pRacing = &racing;
        const std::vector<SScoresLine> score = BuildScoreLines(SCORES_TAB_DAILY, GM_MAIN, m_View);
        const std::vector<SScoresLine> global = BuildRacingLines(SCORES_TAB_GLOBAL_RACING, m_View);
        const std::vector<SScoresLine> daily = BuildRacingLines(SCORES_TAB_DAILY_RACING, m_View);
        for (const std::vector<SScoresLine>* lines : {&score, &global, &daily}) {
            ASSERT_EQ(lines->size(), 1u);
            EXPECT_EQ(lines->front().m_asCells[1], name.drawn);
        }
    }
}

TEST_F(ScoresLayoutTest, ARaceResultMarksThePlayersRacingLines)
{
    ASSERT_TRUE(m_Racing.AddEntry(MakeRacingRow("Globe", 1, 40, "Daisy", 1, 3)));
    ASSERT_TRUE(m_Racing.AddEntry(MakeRacingRow("Racer", 2, 5, "Other", 2, 2)));
    // Racer stands second in the global half and third in the daily half, so a mix-up of the two
    // ranks would mark the wrong line.
    ASSERT_TRUE(m_Racing.AddEntry(MakeRacingRow("Third", 3, 12, "Racer", 3, 1)));
    m_View.m_sRacingName = "Racer";
    m_View.m_nRacingRank = 2;
    m_View.m_nDailyRacingRank = 3;
    EXPECT_TRUE(HighlightedLines(BuildRacingLines(SCORES_TAB_GLOBAL_RACING, m_View)).empty())
        << "without a race result nothing is marked";
    m_View.m_bRaceResult = true;
    const std::vector<SScoresLine> global = BuildRacingLines(SCORES_TAB_GLOBAL_RACING, m_View);
    EXPECT_EQ(HighlightedLines(global), (std::vector<int>{0, 2}));
    EXPECT_EQ(global[0].m_asCells[1], "Racer");
    const std::vector<SScoresLine> daily = BuildRacingLines(SCORES_TAB_DAILY_RACING, m_View);
    EXPECT_EQ(HighlightedLines(daily), (std::vector<int>{0, 3}));
    EXPECT_EQ(daily[0].m_asCells[0], "3");
    m_View.m_sRacingName = "Someone";
    EXPECT_EQ(HighlightedLines(BuildRacingLines(SCORES_TAB_GLOBAL_RACING, m_View)), (std::vector<int>{2}))
        << "no row of the racing name: no line 0";
}

TEST_F(ScoresLayoutTest, RacingTimesAreMinutesAndTwoDigitSeconds)
{
    // Zero and negative times give an empty cell, while 1 ms counts as a time and shows "0:00".
    // Minutes don't roll over into hours: 3725000 ms is 3725 s, or 62 * 60 + 5, shown as "62:05".
    const struct {
        int ms;
        const char* text;
    } cases[] = {{0, ""}, {-5, ""}, {1, "0:00"}, {61000, "1:01"}, {3725000, "62:05"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatRacingTime(c.ms), c.text) << c.ms;
}
