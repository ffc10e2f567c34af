// The score tables' instances and their start and end.
#include "game/screens/ScoreTables.h"

#include "game/shell/GameGlobals.h"

// Holds the score tables and the two result records as globals, and wires them together at
// start-up. The local table writes its ranks into the last posted game, and the racing table is
// given the address of the race result, so both records must outlive the tables' use of them.
CHighScoreMgr g_aHighScoreTables[SCORE_TABLE_COUNT];
CHighScoreMgrRacing g_RacingScoreTable;
SLastPostedGame g_LastPostedGame;
SRaceResult g_RaceResult;

bool InitWorldScoreTables(CZubServerPost* pQueue)
{
    const SScoreServerSettings& settings = g_ScoreServerSettings;
    bool ok = g_aHighScoreTables[SCORE_TABLE_DAILY].Init(pQueue, settings, "tavelore_daily", 20);
    // Init stands before "&& ok" so that it still runs when an earlier table failed.
    ok = g_aHighScoreTables[SCORE_TABLE_ALLTIME].Init(pQueue, settings, "tavelore_alltime", 20) && ok;
    ok = g_RacingScoreTable.Init(pQueue, settings, "tavelore_racing", 21) && ok;
    g_RacingScoreTable.SetRaceResult(&g_RaceResult);
    return ok;
}

void TermWorldScoreTables()
{
    g_aHighScoreTables[SCORE_TABLE_DAILY].Term();
    g_aHighScoreTables[SCORE_TABLE_ALLTIME].Term();
    g_RacingScoreTable.Term();
}

int LoadLocalScoreTable(CZubServerPost* pQueue, const char* sIniFile)
{
    CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
    // A failed Init returns 0, which a caller cannot tell from a table without rows.
    if (!local.Init(pQueue, g_ScoreServerSettings, "tavelore", CHighScoreMgr::kMaxRows))
        return 0;
    local.SetRankOutput(&g_LastPostedGame.m_Ranks);
    return local.Load(sIniFile);
}

int SaveLocalScoreTable(const char* sIniFile)
{
    return g_aHighScoreTables[SCORE_TABLE_LOCAL].Save(sIniFile);
}

void TermLocalScoreTable()
{
    g_aHighScoreTables[SCORE_TABLE_LOCAL].Term();
    // The record's entry points to a row of the local table, so it is dropped together with the
    // table.
    g_LastPostedGame.Clear();
}

CHighScoreMgr* GetScoreTable(int nMode, int /*nLevel*/)
{
    // A duel is a picture game like any other: its score is the player's own.
    return nMode == GM_MAIN || nMode == GM_WORDDUEL ? &g_aHighScoreTables[SCORE_TABLE_LOCAL] : nullptr;
}
