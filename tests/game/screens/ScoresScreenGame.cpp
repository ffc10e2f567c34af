// The filled tables and the clicks of the scores screen's tests.
#include "tests/game/screens/ScoresScreenGame.h"

#include <cstdio>

#include "game/app/GameMgr.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScoreTestUtil.h"

namespace {
// Fills the global tables the scores screen reads with fixed rows, then drives the screen through
// the state manager and the game manager's mouse handlers. FillTables runs before OpenScores,
// because the opening tab and look follow the mode and race result it sets. ClickTab finds a tab's
// middle and hands it to Click. TearDown resets the last game and race globals, which outlive a
// single test.
CRacingScoreEntry RacingRow(int i, const char* name, const char* dailyName)
{
    CRacingScoreEntry row;
    std::snprintf(row.name, sizeof row.name, "%s", name);
    std::snprintf(row.dailyname, sizeof row.dailyname, "%s", dailyName);
    row.rank = row.dailyrank = i;
    // Counts and speeds fall and times rise with the rank: row 1 has 193 games, 235 lpm and a time
    // of 96500, row 20 has 60, 140 and 125000.
    row.gamesplayed = 200 - 7 * i;
    row.dailygamesplayed = 21 - i;
    row.averagelpm = 240 - 5 * i;
    row.dailyaveragelpm = 230 - 4 * i;
    row.averagetime = 95000 + 1500 * i;
    row.dailyaveragetime = 99000 + 1700 * i;
    return row;
}

const char* const kNames[] = {"Marigold", "Quill", "Barnaby", "Tamsin", "Oswin",   "Juniper", "Corwin",
                              "Delphine", "Ezra",  "Fenwick", "Gisela", "Hollis",  "Ingrid",  "Jasper",
                              "Kestrel",  "Linnea", "Mordecai", "Nell",  "Perpetua", "Rowan"};
}  // namespace

void ScoresScreenGame::TearDown()
{
    g_LastPostedGame.Clear();
    g_RaceResult.Clear();
    g_bRaceResult = false;
    g_nGameMode = GM_NONE;
    ScreensGame::TearDown();
}

void ScoresScreenGame::FillTables(int mode, bool raceResult)
{
    // A scores screen that ends clears the race result: leave it first.
    if (CurrentStateId() == STATE_SCORES)
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
    local.Clear();
    for (int i = 0; i < 10; ++i)
        local.AddEntry(MakeRow(kNames[i], 48000 - 4100 * i, 30 - 2 * i));
    const CHighScoreEntry player = MakeRow("Player One", 40000, 25, 0.5, 0, 0, "{last-game}");
    local.AddEntry(player);
    for (int table : {SCORE_TABLE_DAILY, SCORE_TABLE_ALLTIME}) {
        CHighScoreMgr& board = g_aHighScoreTables[table];
        board.Clear();
        for (int i = 0; i < 20; ++i) {
            // Line 6 (the player's game, set below) fits between its neighbours.
            const int score = i < 5 ? 60000 - 3000 * i : 39000 - 1500 * (i - 5);
            // 7 shares no factor with 20, so each name comes up once per board; the table number
            // shifts the order.
            CHighScoreEntry row = MakeRow(kNames[(i * 7 + table) % 20], score, 60 - i);
            row.averagewordlength = 4200 + 97 * i;
            board.AddEntry(row);
        }
    }
    // Replaces the 39000 row in place, so the board keeps its length and still falls: 48000,
    // 40000, 37500. Index 5 is rank 6, as m_nDaily says below.
    g_aHighScoreTables[SCORE_TABLE_DAILY].GetEntry(5) = player;
    g_LastPostedGame.Clear();
    g_LastPostedGame.m_pEntry = &local.GetEntry(local.FindGame("{last-game}"));
    g_LastPostedGame.m_Ranks.m_nDaily = 6;
    g_LastPostedGame.m_Ranks.m_nAllTime = 0;

    g_RacingScoreTable.Clear();
    std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "Speedy");
    // Row 4 has the racer's name overall and row 2 for the day, matching the two ranks set below.
    for (int i = 1; i <= 20; ++i)
        g_RacingScoreTable.AddEntry(RacingRow(i, i == 4 ? "Speedy" : kNames[i - 1], i == 2 ? "Speedy" : kNames[20 - i]));
    g_RaceResult.Clear();
    g_RaceResult.m_nRank = 4;
    g_RaceResult.m_nDailyRank = 2;
    g_bRaceResult = raceResult;
    g_nGameMode = mode;
}

CScoresState* ScoresScreenGame::OpenScores()
{
    if (!g_StateMgr.ChangeState(STATE_SCORES, 0, 0, 0))
        return nullptr;
    return dynamic_cast<CScoresState*>(g_StateMgr.GetCurrentState());
}

void ScoresScreenGame::Click(int x, int y)
{
    g_GameMgr.OnMouseMove(0, x, y);
    g_GameMgr.OnLButtonDown(MK_LBUTTON, x, y);
    g_GameMgr.OnLButtonUp(0, x, y);
}

void ScoresScreenGame::ClickTab(int tab)
{
    const SScoresTabRect& r = GetScoresTabRect(tab);
    Click(r.x + r.w / 2, r.y + r.h / 2);
}
