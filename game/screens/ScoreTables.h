// The game's score tables (the local table, the daily and all-time world
// boards, the racing table), what the last posted game left for the score
// box and the scores screen, and the start-up and shut-down steps that
// make, load, save and end the tables.
#pragma once
#include "game/screens/HighScoreMgr.h"
#include "game/screens/HighScoreMgrRacing.h"

class CZubServerPost;

enum EScoreTable { SCORE_TABLE_LOCAL, SCORE_TABLE_DAILY, SCORE_TABLE_ALLTIME, SCORE_TABLE_COUNT };

extern CHighScoreMgr g_aHighScoreTables[SCORE_TABLE_COUNT];
extern CHighScoreMgrRacing g_RacingScoreTable;

// The last posted picture-mode game: its row in the local table (null for
// none), its place there (filled by the scores screen) and the ranks the
// next put reports.
struct SLastPostedGame {
    const CHighScoreEntry* m_pEntry = nullptr;
    int m_nHomeRank = 0;
    SPostedRanks m_Ranks;
    void Clear() { *this = SLastPostedGame(); }
};
extern SLastPostedGame g_LastPostedGame;
// The finished race waiting for the next racing get.
extern SRaceResult g_RaceResult;

// Start-up, once the request queue runs: the daily, all-time and racing
// boards ("tavelore_daily", "tavelore_alltime": 20 rows; "tavelore_racing":
// 21). False when a table's clients cannot be made.
bool InitWorldScoreTables(CZubServerPost* pQueue);
void TermWorldScoreTables();
// With the settings: the local table "tavelore" (25 rows) made and read
// from [Scores]; returns its row count.
int LoadLocalScoreTable(CZubServerPost* pQueue, const char* sIniFile);
// The local table written to [Scores] (after a new score and at
// shut-down); returns the rows written.
int SaveLocalScoreTable(const char* sIniFile);
// At shut-down, once saved: the local table ended.
void TermLocalScoreTable();

// The table a finished game of the mode goes into: the local table for
// both picture modes, none for the others. The level is not used.
CHighScoreMgr* GetScoreTable(int nMode, int nLevel);
