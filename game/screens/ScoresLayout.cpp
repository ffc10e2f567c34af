// The scores screen's tabs, first tab, lines and highlights.
#include "game/screens/ScoresLayout.h"

#include <cstdio>
#include <cstring>

#include "game/screens/HighScoreMgr.h"
#include "game/screens/HighScoreMgrRacing.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/PlayerText.h"
#include "game/shell/ShellUtil.h"

namespace {
// Turns a scores view into what the screen draws: which tab is hit or opens first, and the text
// lines of a tab. The line builders read the tables through the view and change nothing; each row
// becomes a line of five cells in the order of the COL_ values, which is also the order of the
// column tables. Score tabs and racing tabs have separate builders, because a racing row carries a
// daily and an overall half. Tab numbers start at 1, so the arrays here are read at tab - 1.
const SScoresTabRect kTabs[kScoresTabCount] = {
    {26, 69, 133, 29}, {165, 69, 129, 29}, {299, 69, 148, 29}, {435, 69, 140, 29}, {571, 69, 140, 29}};
constexpr int kTabSlack = 2;

// Right-aligned numbers, left-aligned names (ZTF_RIGHT | ZTF_NO_WRAP, ZTF_LEFT | ZTF_NO_WRAP).
constexpr DWORD kNumber = 0x18, kText = 0x14;
const SScoresColumn kScoreColumns[kScoresColumns] = {
    {121, 172, kNumber, 0}, {176, 407, kText, 0}, {418, 465, kNumber, 5}, {464, 572, kNumber, 0},
    {577, 681, kNumber, 0}};
const SScoresColumn kRacingColumns[kScoresColumns] = {
    {86, 138, kNumber, 0}, {141, 375, kText, 0}, {378, 478, kNumber, 0}, {539, 595, kNumber, 0},
    {658, 714, kNumber, 0}};

// The last three cells change meaning with the tab: level, average word length and score on score
// tabs; games, letter rate and time on racing tabs.
enum { COL_RANK, COL_NAME, COL_THIRD, COL_FOURTH, COL_FIFTH };

std::string Thousands(int value)
{
    char text[32];
    FormatThousands(text, sizeof text, value);
    return text;
}

// A rank of 0 or less means no rank and leaves the cell empty instead of showing a 0.
std::string RankText(int rank)
{
    return rank > 0 ? Thousands(rank) : std::string();
}

bool IsRanked(int rank)
{
    return rank >= 1 && rank <= kScoresLines;
}

bool IsPictureMode(int mode)
{
    return mode == GM_MAIN || mode == GM_WORDDUEL;
}

// The player's rank on a score tab: home, daily or all-time.
int PlayerRank(int tab, const SScoresView& view)
{
    switch (tab) {
    case SCORES_TAB_DAILY:
        return view.m_nDailyRank;
    case SCORES_TAB_ALLTIME:
        return view.m_nAllTimeRank;
    // The home rank is searched afresh in the local table; the view's m_nHomeRank is not read.
    default:
        return FindHomeRank(view);
    }
}

// Leaves the rank cell to the caller, since the row does not supply it. The average is stored in
// thousandths: 4567 becomes "4.57".
void FillScoreCells(const CHighScoreEntry& row, SScoresLine* pLine)
{
    char average[32];
    std::snprintf(average, sizeof average, "%.2f", row.averagewordlength * 0.001);
    pLine->m_asCells[COL_NAME] = PlayerTextToDraw(row.name);
    pLine->m_asCells[COL_THIRD] = Thousands(row.level);
    pLine->m_asCells[COL_FOURTH] = average;
    pLine->m_asCells[COL_FIFTH] = Thousands(row.score);
}

// Rows that carry game ids are the same game only with the same id: an
// older game of the same name, score and level is another game.
bool SameGame(const CHighScoreEntry& a, const CHighScoreEntry& b)
{
    // If either row lacks an id, the comparison falls back to name, score and level.
    if (a.gameguid[0] && b.gameguid[0])
        return std::strcmp(a.gameguid, b.gameguid) == 0;
    return std::strcmp(a.name, b.name) == 0 && a.score == b.score && a.level == b.level;
}

// The half of a racing row one tab shows.
struct SRacingHalf {
    // Points into the table's row, so a half must not be kept after that row changes or goes.
    const char* name;
    int rank, games, lpm, time;
};
SRacingHalf RacingHalf(const CRacingScoreEntry& row, bool daily)
{
    if (daily)
        return {row.dailyname, row.dailyrank, row.dailygamesplayed, row.dailyaveragelpm, row.dailyaveragetime};
    return {row.name, row.rank, row.gamesplayed, row.averagelpm, row.averagetime};
}

SScoresLine RacingLine(int line, const SRacingHalf& half, bool highlighted)
{
    SScoresLine out;
    out.m_nLine = line;
    out.m_bHighlighted = highlighted;
    out.m_asCells[COL_RANK] = RankText(half.rank);
    out.m_asCells[COL_NAME] = PlayerTextToDraw(half.name);
    out.m_asCells[COL_THIRD] = Thousands(half.games);
    out.m_asCells[COL_FOURTH] = Thousands(half.lpm);
    out.m_asCells[COL_FIFTH] = FormatRacingTime(half.time);
    return out;
}

// A row may be filled for only one of its halves; the empty one must not show as a line.
bool IsShownRacingHalf(const SRacingHalf& half)
{
    return half.name[0] != '\0' && half.games > 0;
}
}  // namespace

const SScoresTabRect& GetScoresTabRect(int tab)
{
    // A number outside 1 to 5 gets the first tab's rectangle, so the index stays in range.
    return kTabs[tab >= 1 && tab <= kScoresTabCount ? tab - 1 : 0];
}

int HitScoresTab(int x, int y)
{
    // Tabs 3 and 4 overlap, and so do 4 and 5: x = 440 lies in both 3 and 4, and the ascending
    // search returns 3.
    for (int tab = 1; tab <= kScoresTabCount; ++tab) {
        const SScoresTabRect& r = kTabs[tab - 1];
        if (x >= r.x - kTabSlack && x <= r.x + r.w + kTabSlack && y >= r.y - kTabSlack && y <= r.y + r.h + kTabSlack)
            return tab;
    }
    return SCORES_TAB_NONE;
}

int ChooseFirstScoresTab(const SScoresView& view)
{
    int tab = SCORES_TAB_DAILY;
    // All-time is tested before daily, so ranks 15 all-time and 3 daily open all-time, while 35
    // and 3 open daily because 35 is off the screen. The local tab is chosen only when neither
    // rank is shown and the table has rows.
    if (IsRanked(view.m_nAllTimeRank))
        tab = SCORES_TAB_ALLTIME;
    else if (IsRanked(view.m_nDailyRank))
        tab = SCORES_TAB_DAILY;
    else if (view.m_apTables[0] && view.m_apTables[0]->GetCount() > 0)
        tab = SCORES_TAB_LOCAL;
    // After a race, the choice made above is replaced whatever the picture ranks say.
    if (view.m_nGameMode == GM_RACING)
        tab = view.m_bRaceResult && IsRanked(view.m_nRacingRank) ? SCORES_TAB_GLOBAL_RACING
                                                                  : SCORES_TAB_DAILY_RACING;
    return tab;
}

int FindHomeRank(const SScoresView& view)
{
    const CHighScoreMgr* local = view.m_apTables[0];
    // An empty id would match any row without an id, so it counts as not found.
    if (!local || !view.m_pLastEntry || view.m_pLastEntry->gameguid[0] == '\0')
        return 0;
    // The local table can hold more rows than the screen shows; a game in row 21 or later yields
    // 0.
    for (int line = 1; line <= kScoresLines && line <= local->GetCount(); ++line)
        if (std::strcmp(local->GetEntry(line - 1).gameguid, view.m_pLastEntry->gameguid) == 0)
            return line;
    return 0;
}

const SScoresColumn* GetScoresColumns(bool racing)
{
    return racing ? kRacingColumns : kScoreColumns;
}

int ScoresLineTop(int line)
{
    return line == 0 ? 126 : 139 + 19 * line;
}

std::vector<SScoresLine> BuildScoreLines(int tab, int shownMode, const SScoresView& view)
{
    std::vector<SScoresLine> lines;
    // Keeps tab - 1 within the three score tables; a racing tab gets no lines.
    if (tab < SCORES_TAB_LOCAL || tab > SCORES_TAB_ALLTIME)
        return lines;
    const CHighScoreMgr* table = view.m_apTables[tab - 1];
    const CHighScoreEntry* player =
        IsPictureMode(view.m_nGameMode) && shownMode == view.m_nGameMode ? view.m_pLastEntry : nullptr;
    const int rank = player ? PlayerRank(tab, view) : 0;
    if (player) {
        SScoresLine own;
        own.m_bHighlighted = true;
        FillScoreCells(*player, &own);
        // A game with a score of 0 shows its home rank on every score tab.
        own.m_asCells[COL_RANK] = RankText(player->score > 0 ? rank : FindHomeRank(view));
        lines.push_back(own);
    }
    bool highlightUsed = false;
    const int count = table ? table->GetCount() : 0;
    for (int line = 1; line <= kScoresLines && line <= count; ++line) {
        const CHighScoreEntry& row = table->GetEntry(line - 1);
        SScoresLine out;
        out.m_nLine = line;
        FillScoreCells(row, &out);
        out.m_asCells[COL_RANK] = Thousands(line);
        if (player && !highlightUsed && line >= rank && SameGame(row, *player))
            out.m_bHighlighted = highlightUsed = true;
        lines.push_back(out);
    }
    return lines;
}

std::vector<SScoresLine> BuildRacingLines(int tab, const SScoresView& view)
{
    std::vector<SScoresLine> lines;
    const bool daily = tab == SCORES_TAB_DAILY_RACING;
    const CHighScoreMgrRacing* table = view.m_pRacing;
    const int count = table ? table->GetCount() : 0;
    const int playerRank = daily ? view.m_nDailyRacingRank : view.m_nRacingRank;
    if (view.m_bRaceResult && playerRank > 0) {
        for (int i = 0; i < count; ++i) {
            const SRacingHalf half = RacingHalf(table->GetEntry(i), daily);
            if (half.rank == playerRank && view.m_sRacingName == half.name) {
                if (IsShownRacingHalf(half))
                    lines.push_back(RacingLine(0, half, true));
                break;
            }
        }
    }
    for (int line = 1; line <= kScoresLines && line <= count; ++line) {
        const SRacingHalf half = RacingHalf(table->GetEntry(line - 1), daily);
        // A hidden row leaves its line empty: the rows after it keep their own line numbers and do
        // not move up. The highlight goes by line number alone, not by name.
        if (IsShownRacingHalf(half))
            lines.push_back(RacingLine(line, half, view.m_bRaceResult && line == playerRank));
    }
    return lines;
}

std::string FormatRacingTime(int ms)
{
    // Also keeps negative values from turning into huge ones in the unsigned cast below. 65000
    // gives "1:05".
    if (ms < 1)
        return std::string();
    int minutes = 0, seconds = 0;
    MsToMinSec(static_cast<DWORD>(ms), &minutes, &seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%i:%02i", minutes, seconds);
    return text;
}
