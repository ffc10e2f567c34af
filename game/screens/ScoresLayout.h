// What the scores screen shows, worked out apart from any drawing: the tab
// under a point, the tab that opens first after a game, and the lines of a
// score or racing tab with their cell texts and the player's highlights.
#pragma once
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

class CHighScoreMgr;
class CHighScoreMgrRacing;
struct CHighScoreEntry;

enum EScoresTab {
    SCORES_TAB_NONE = 0,
    SCORES_TAB_LOCAL = 1,
    SCORES_TAB_DAILY = 2,
    SCORES_TAB_ALLTIME = 3,
    SCORES_TAB_DAILY_RACING = 4,
    SCORES_TAB_GLOBAL_RACING = 5,
};
constexpr int kScoresTabCount = 5;
// Lines below the player's own line 0.
constexpr int kScoresLines = 20;

struct SScoresTabRect {
    int x, y, w, h;
};
const SScoresTabRect& GetScoresTabRect(int tab);
// The tab whose rectangle, grown by 2 pixels each way, holds the point;
// where two overlap the lower number wins. SCORES_TAB_NONE for none.
int HitScoresTab(int x, int y);

// Everything the screen reads of the last game and the tables.
struct SScoresView {
    int m_nGameMode = 0;  // EGameMode
    // The last posted picture game's row in the local table, and its ranks.
    const CHighScoreEntry* m_pLastEntry = nullptr;
    int m_nHomeRank = 0, m_nDailyRank = 0, m_nAllTimeRank = 0;
    // A finished race whose ranks came back.
    bool m_bRaceResult = false;
    int m_nRacingRank = 0, m_nDailyRacingRank = 0;
    std::string m_sRacingName;
    const CHighScoreMgr* m_apTables[3] = {};  // local, daily, all-time
    const CHighScoreMgrRacing* m_pRacing = nullptr;
};

// The tab shown when the screen opens.
int ChooseFirstScoresTab(const SScoresView& view);
// The line (1 to 20) of the local table holding the last game, 0 for none.
int FindHomeRank(const SScoresView& view);

// Column cell: its x range and text flags (see libs/text/TextLayout.h).
struct SScoresColumn {
    int left, right;
    DWORD flags;
    int fillShift;  // the grey fill starts this far further left
};
constexpr int kScoresColumns = 5;
const SScoresColumn* GetScoresColumns(bool racing);

struct SScoresLine {
    int m_nLine = 0;  // 0 the player's own line, then 1 to 20
    bool m_bHighlighted = false;
    std::string m_asCells[kScoresColumns];
};
// The y of a line's cells (each kScoresCellHeight high).
int ScoresLineTop(int line);
constexpr int kScoresCellHeight = 16;

// The lines a score tab (1 to 3) draws in the shown mode (1 or 2); only
// the lines with a row (and line 0 when the player has one).
std::vector<SScoresLine> BuildScoreLines(int tab, int shownMode, const SScoresView& view);
// The lines of racing tab 4 (daily fields) or 5 (overall fields).
std::vector<SScoresLine> BuildRacingLines(int tab, const SScoresView& view);

// "m:ss" of an average time in ms; empty below 1 ms.
std::string FormatRacingTime(int ms);
