// The built-in level table and the rules that turn a row into the values of
// the level being played.
#include "game/play/LevelParams.h"

#include <algorithm>
#include <array>

#include "game/play/PlayGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/RandomRange.h"

// Works out a level's values from a sparse table of 111 rows. SetLevel copies one row into the
// object, then ApplyRules lets the game mode replace some values and fills cells still at 0 from
// filled rows nearby, by inheriting or interpolating. g_nGameMode must be set before SetLevel,
// which reads it only at that moment. In the main mode the puzzle sizes are random, so setting the
// same level twice can give different ones.
CLevelParams g_LevelParams;

namespace {
constexpr int kRows = 111;  // rows 0 (all empty) to 110
constexpr int kLastRow = kRows - 1;

// One row; a cell of 0 is empty and is filled by the rules.
struct LevelRow {
    int label, size, size2, hints, percent, letters, kind, meter, turns;
    float speed;
};

// The rows that hold values; every other row starts empty.
constexpr LevelRow kFilledRows[] = {
    {1, 7, 6, 3, 45, 7, 1, 300, 50, 0.005f},   {2, 7, 6, 0, 50, 7, 1, 300, 50, 0.0f},
    {3, 7, 6, 0, 0, 7, 1, 250, 50, 0.0f},      {4, 7, 6, 0, 0, 7, 1, 0, 50, 0.0f},
    {5, 7, 6, 0, 0, 7, 1, 300, 50, 0.0f},      {6, 7, 6, 0, 0, 7, 1, 275, 50, 0.0f},
    {7, 7, 6, 0, 55, 7, 1, 300, 50, 0.0f},     {8, 7, 6, 0, 0, 7, 1, 300, 50, 0.0f},
    {9, 7, 6, 0, 0, 7, 1, 300, 50, 0.0f},      {10, 8, 7, 3, 60, 7, 2, 310, 45, 0.0055f},
    {20, 8, 7, 3, 80, 8, 1, 325, 45, 0.0075f}, {30, 8, 7, 2, 90, 8, 2, 350, 40, 0.0085f},
    {40, 8, 8, 2, 95, 8, 2, 375, 40, 0.01f},   {50, 9, 8, 2, 100, 9, 1, 400, 40, 0.011f},
    {60, 9, 9, 1, 100, 9, 1, 425, 40, 0.012f}, {70, 9, 9, 1, 100, 9, 1, 450, 35, 0.013f},
    {80, 9, 9, 1, 100, 8, 2, 475, 35, 0.014f}, {90, 10, 9, 0, 100, 8, 2, 500, 30, 0.015f},
    {100, 10, 10, 0, 100, 8, 1, 550, 25, 0.0175f}, {110, 10, 10, 0, 100, 8, 1, 600, 20, 0.02f},
};

// Rows whose only filled cell is the turns.
struct TurnsCell {
    int row, turns;
};
constexpr TurnsCell kTurnsCells[] = {{19, 35}, {29, 35}, {39, 30}, {49, 30}, {59, 25},
                                     {69, 25}, {79, 20}, {89, 20}, {99, 20}, {109, 20}};

std::array<LevelRow, kRows> BuildTable()
{
    std::array<LevelRow, kRows> table{};
    for (int row = 1; row < kRows; ++row)
        // Rows 12, 22, ... carry the label of the ten before them.
        table[row].label = row > 10 && row % 10 == 2 ? row - 2 : row;
    // This replaces whole rows, turns included, so the single turns cells have to be written
    // afterwards.
    for (const LevelRow& filled : kFilledRows)
        table[filled.label] = filled;
    for (const TurnsCell& cell : kTurnsCells)
        table[cell.row].turns = cell.turns;
    return table;
}

const std::array<LevelRow, kRows>& Table()
{
    static const std::array<LevelRow, kRows> table = BuildTable();
    return table;
}

// The nearest filled cell below the level, or 0 when none.
template <class Cell>
Cell Inherited(int level, Cell LevelRow::*cell)
{
    // Level 15 takes size 8 from row 10. A 0 is passed over: for level 3's hints the search skips
    // row 2 and returns the 3 of row 1.
    for (int row = level - 1; row >= 1; --row)
        if (Table()[row].*cell != Cell(0))
            return Table()[row].*cell;
    return Cell(0);
}

// The filled rows around the level, with the defaults of rows 0 and 111.
template <class Cell>
void Neighbours(int level, Cell LevelRow::*cell, Cell below, Cell above, int* x0, Cell* y0, int* x1, Cell* y1)
{
    *x0 = 0, *y0 = below, *x1 = kRows, *y1 = above;
    // Both scans leave out the level's own row, so x0 < level < x1 holds and the interpolation has
    // no zero width.
    for (int row = level - 1; row >= 1; --row)
        if (Table()[row].*cell != Cell(0)) {
            *x0 = row, *y0 = Table()[row].*cell;
            break;
        }
    for (int row = level + 1; row <= kLastRow; ++row)
        if (Table()[row].*cell != Cell(0)) {
            *x1 = row, *y1 = Table()[row].*cell;
            break;
        }
}

int InterpolatedInt(int level, int LevelRow::*cell, int below, int above)
{
    int x0, x1, y0, y1;
    Neighbours(level, cell, below, above, &x0, &y0, &x1, &y1);
    // Percent at level 15 lies midway between 60 in row 10 and 80 in row 20, which gives 70.
    return Interpolate(x0, x1, y0, y1, level);
}

float InterpolatedSpeed(int level)
{
    int x0, x1;
    float y0, y1;
    Neighbours(level, &LevelRow::speed, 0.005f, 0.05f, &x0, &y0, &x1, &y1);
    return static_cast<float>(InterpolateFloat(float(x0), float(x1), y0, y1, float(level)));
}

void FillInherited(int& value, int level, int LevelRow::*cell)
{
    if (value == 0)
        value = Inherited(level, cell);
}

void FillInterpolated(int& value, int level, int LevelRow::*cell, int below, int above)
{
    if (value == 0)
        value = InterpolatedInt(level, cell, below, above);
}
}  // namespace

bool CLevelParams::Init(int level)
{
    SetLevel(level);
    return true;
}

void CLevelParams::SetLevel(int level)
{
    m_nLevel = std::clamp(level, 1, kMaxLevel);
    // Levels above 110 share row 110. Copying every field afresh keeps the additions in ApplyRules
    // from piling up over calls.
    const LevelRow& row = Table()[std::min(m_nLevel, kLastRow)];
    m_nLabel = row.label;
    m_nPuzzleSize = row.size;
    m_nPuzzleSize2 = row.size2;
    m_nHints = row.hints;
    m_nPercent = row.percent;
    m_nLetters = row.letters;
    m_nTileKind = row.kind;
    m_nMeterMax = row.meter;
    m_nTurns = row.turns;
    m_fDuelSpeed = row.speed;
    ApplyRules();
}

void CLevelParams::ApplyRules()
{
    const int level = m_nLevel;
    // Racing returns before the fills, so other empty cells stay 0, such as the turns at level 11.
    if (g_nGameMode == GM_RACING) {
        m_nTileKind = 0;
        m_nPuzzleSize = m_nPuzzleSize2 = 6;
        m_nLetters = 8;
        m_nMeterMax = 250;
        return;
    }
    if (g_nGameMode == GM_MAIN) {
        m_nLetters = level <= 3 || (level < 50 && level % 2 == 1) ? 6 : 7;
        m_nMeterMax = 100;
        // The sizes come out as 6 and 6, 7 and 7, or 7 and 6. RandomChance stands first in the
        // test, so it is called even when the size is already 6.
        m_nPuzzleSize = m_nPuzzleSize2 = RandomRange(6, 7);
        if (RandomChance(50) && m_nPuzzleSize2 > 6)
            --m_nPuzzleSize2;
    }
    // Row 1 has no empty cell to fill.
    if (level == 1)
        return;
    if (level <= kLastRow) {
        FillInherited(m_nPuzzleSize, level, &LevelRow::size);
        FillInherited(m_nPuzzleSize2, level, &LevelRow::size2);
        FillInherited(m_nLetters, level, &LevelRow::letters);
        FillInherited(m_nTileKind, level, &LevelRow::kind);
        // From level 90 on, 0 really means no hints. Below that it is an empty cell, so level 89
        // inherits 1 from row 80.
        if (level < 90)
            FillInherited(m_nHints, level, &LevelRow::hints);
        FillInterpolated(m_nPercent, level, &LevelRow::percent, 25, 100);
        FillInterpolated(m_nMeterMax, level, &LevelRow::meter, 100, 600);
        FillInterpolated(m_nTurns, level, &LevelRow::turns, 40, 50);
        if (m_fDuelSpeed == 0.0f)
            m_fDuelSpeed = InterpolatedSpeed(level);
        // Must follow the fills, because an empty 0 cut to -1 would no longer be filled. Level 10
        // gives 7 and 6, level 100 the caps 8 and 7.
        if (g_nGameMode == GM_WORDDUEL) {
            m_nPuzzleSize = std::min(m_nPuzzleSize - 1, 8);
            m_nPuzzleSize2 = std::min(m_nPuzzleSize2 - 1, 7);
        }
        return;
    }
    if (g_nGameMode == GM_WORDDUEL)
        m_nMeterMax += 10;
    // A flat step, not one per level: row 110's 0.02 becomes 0.0202 for all higher levels.
    m_fDuelSpeed += 0.0002f;
    // Each threshold passed takes 5 off row 110's 20 turns: level 150 still has 20, 151 has 15 and
    // 251 has 5.
    for (int threshold : {150, 200, 250, 300})
        if (level > threshold)
            m_nTurns -= 5;
}
