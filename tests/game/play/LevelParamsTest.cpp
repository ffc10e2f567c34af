// The resolved level values of every mode: inheritance, interpolation, the
// mode overrides and the rules above the table's last row.
#include "game/play/LevelParams.h"

#include <gtest/gtest.h>

#include "game/play/PlayGlobals.h"
#include "libs/core/Random.h"

namespace {
// Each test picks a mode and a level, resolves them through Resolve and compares the fields of the
// returned CLevelParams with fixed figures. Init takes only the level, so the mode travels through
// the global g_nGameMode, which has to be set before the call. TearDown puts that global back to
// GM_NONE so no mode leaks into the next test. Sizes in the main mode are random, so those tests
// draw repeatedly and check a range or the set of results instead of one value.
class LevelParamsTest : public testing::Test {
protected:
    void TearDown() override { g_nGameMode = GM_NONE; }
    static CLevelParams Resolve(int mode, int level)
    {
        g_nGameMode = mode;
        CLevelParams params;
        // EXPECT_TRUE rather than ASSERT_TRUE, because the fatal form returns without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(params.Init(level));
        return params;
    }
};
}  // namespace

TEST_F(LevelParamsTest, ResolvedValuesOfTheTable)
{
    // size 0 stands for the main mode's random 6 or 7.
    struct Case {
        int mode, level, size, hints, percent, letters, kind, meter, turns;
        float speed;
    };
    // Speeds between table rows lie on a straight line: levels 1, 3, 4 and 5 rise by about
    // 0.0000556 a level, so level 4 gives 0.005 + 3 * 0.0000556 = 0.005167. In the duel rows 111,
    // 151 and 9999 only the turns still change, from 20 to 15 to 0.
    const Case cases[] = {
        {GM_MAIN, 1, 0, 3, 45, 6, 1, 100, 50, 0.005f},
        {GM_MAIN, 4, 0, 3, 52, 7, 1, 100, 50, 0.005167f},
        {GM_MAIN, 5, 0, 3, 53, 6, 1, 100, 50, 0.005222f},
        {GM_MAIN, 12, 0, 3, 64, 7, 2, 100, 43, 0.0059f},
        {GM_MAIN, 90, 0, 0, 100, 7, 2, 100, 30, 0.015f},
        {GM_WORDDUEL, 3, 6, 3, 51, 7, 1, 250, 50, 0.005111f},
        {GM_WORDDUEL, 12, 7, 3, 64, 7, 2, 313, 43, 0.0059f},
        {GM_WORDDUEL, 66, 8, 1, 100, 9, 1, 440, 30, 0.0126f},
        {GM_WORDDUEL, 99, 8, 0, 100, 8, 2, 545, 20, 0.01725f},
        {GM_WORDDUEL, 111, 10, 0, 100, 8, 1, 610, 20, 0.0202f},
        {GM_WORDDUEL, 151, 10, 0, 100, 8, 1, 610, 15, 0.0202f},
        {GM_WORDDUEL, 9999, 10, 0, 100, 8, 1, 610, 0, 0.0202f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        // Eight draws per case, since one draw of a random size could pass by luck; the fixed
        // values must come out the same each time.
        for (int draw = 0; draw < 8; ++draw) {
            const CLevelParams p = Resolve(c.mode, c.level);
            EXPECT_EQ(p.m_nLevel, c.level);
            if (c.size == 0) {
                EXPECT_TRUE(p.m_nPuzzleSize == 6 || p.m_nPuzzleSize == 7) << p.m_nPuzzleSize;
                EXPECT_GE(p.m_nPuzzleSize2, 6);
                // The second size may equal the first but not exceed it, so 7 by 6 is allowed and
                // 6 by 7 is not.
                EXPECT_LE(p.m_nPuzzleSize2, p.m_nPuzzleSize);
            } else {
                EXPECT_EQ(p.m_nPuzzleSize, c.size);
            }
            EXPECT_EQ(p.m_nHints, c.hints);
            EXPECT_EQ(p.m_nPercent, c.percent);
            EXPECT_EQ(p.m_nLetters, c.letters);
            EXPECT_EQ(p.m_nTileKind, c.kind);
            EXPECT_EQ(p.m_nMeterMax, c.meter);
            EXPECT_EQ(p.m_nTurns, c.turns);
            EXPECT_NEAR(p.m_fDuelSpeed, c.speed, 0.000001f);
        }
    }
}

TEST_F(LevelParamsTest, MainModeSizesTakeBothRandomValues)
{
    // Indexed directly by the two sizes, so eight entries a side reach up to size 7.
    bool seen[8][8] = {};
    // A fixed seed makes the 200 draws the same on every run, so the test cannot fail by chance.
    GameSrand(7);
    for (int i = 0; i < 200; ++i) {
        const CLevelParams p = Resolve(GM_MAIN, 20);
        seen[p.m_nPuzzleSize][p.m_nPuzzleSize2] = true;
    }
    EXPECT_TRUE(seen[6][6]);
    EXPECT_TRUE(seen[7][7]);
    EXPECT_TRUE(seen[7][6]);
}

TEST_F(LevelParamsTest, RacingTakesItsOwnValuesAndTheRawRow)
{
    for (int level : {1, 5, 12, 95, 300}) {
        const CLevelParams p = Resolve(GM_RACING, level);
        EXPECT_EQ(p.m_nPuzzleSize, 6);
        EXPECT_EQ(p.m_nPuzzleSize2, 6);
        EXPECT_EQ(p.m_nLetters, 8);
        EXPECT_EQ(p.m_nTileKind, 0);
        EXPECT_EQ(p.m_nMeterMax, 250);
    }
    // Row 5's empty cells stay empty: racing inherits nothing.
    const CLevelParams p = Resolve(GM_RACING, 5);
    // The same row resolves to 3 hints, 53 percent and speed 0.005222 in the main mode, which
    // fills the gaps.
    EXPECT_EQ(p.m_nHints, 0);
    EXPECT_EQ(p.m_nPercent, 0);
    EXPECT_EQ(p.m_fDuelSpeed, 0.0f);
    EXPECT_EQ(p.m_nTurns, 50);
}

TEST_F(LevelParamsTest, LevelsAreClampedAndLabelsFollowTheTable)
{
    struct Case {
        int asked, level, label;
    };
    // Levels are held to 1 through 9999. The label stays at the last labelled row not above the
    // level: 12 still shows 10, 13 shows 13, and everything tested above the table shows 110.
    for (const Case& c : {Case{-5, 1, 1}, Case{0, 1, 1}, Case{12, 12, 10}, Case{13, 13, 13}, Case{102, 102, 100},
                          Case{500, 500, 110}, Case{10000, 9999, 110}}) {
        const CLevelParams p = Resolve(GM_WORDDUEL, c.asked);
        EXPECT_EQ(p.m_nLevel, c.level) << c.asked;
        EXPECT_EQ(p.m_nLabel, c.label) << c.asked;
    }
}

TEST_F(LevelParamsTest, DuelPictureIsSmallerUpToTheLastRowOnly)
{
    // Level 110 is the last row. The picture is 8 by 7 up to there, and from 111 the second size
    // equals the first again, 10 by 10.
    for (int level = 90; level <= 110; ++level) {
        const CLevelParams p = Resolve(GM_WORDDUEL, level);
        EXPECT_EQ(p.m_nPuzzleSize, 8) << level;
        EXPECT_EQ(p.m_nPuzzleSize2, 7) << level;
    }
    const CLevelParams above = Resolve(GM_WORDDUEL, 111);
    EXPECT_EQ(above.m_nPuzzleSize2, 10);
    // The main mode's meter is not raised above the table.
    EXPECT_EQ(Resolve(GM_MAIN, 400).m_nMeterMax, 100);
    EXPECT_EQ(Resolve(GM_MAIN, 260).m_nTurns, 5);
}
