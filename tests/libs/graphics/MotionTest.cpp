// Arc and path positions as tables of (time, expected position).
#include "libs/graphics/Motion.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    // Time handed to the motion, not time since its start: with a start of 2000, the row at 2500
    // tests 500 ms of travel.
    int ms;
    int x, y;
};

TEST(ArcMotion, EqualHeightsPeakInTheMiddle)
{
    CArcMotion arc;
    ASSERT_TRUE(arc.Init(0, 0, 100, 200, 100, 1000, 50, 0, false, false));
    // Height follows 100 + 50 * (1 - ((x - 100) / 100)^2) and loses its fraction as an integer: x
    // = 50 gives 137.5, read as 137. With both flags false the arc runs on past its end, so at
    // 1500 ms x = 300 gives 100 + 50 * (1 - 4) = -50.
    const Sample samples[] = {{0, 0, 100}, {250, 50, 137}, {500, 100, 150}, {1000, 200, 100}, {1500, 300, -50}};
    for (const Sample& s : samples) {
        int x, y;
        ASSERT_TRUE(arc.GetPos(s.ms, &x, &y));
        EXPECT_EQ(x, s.x) << s.ms;
        EXPECT_EQ(y, s.y) << s.ms;
    }
}

TEST(ArcMotion, ClampsAndStartTime)
{
    CArcMotion arc;
    arc.Init(2000, 0, 100, 200, 100, 1000, 50, 0, true, true);
    const Sample samples[] = {{0, 0, 100}, {1999, 0, 100}, {2500, 100, 150}, {3000, 200, 100}, {9000, 200, 100}};
    for (const Sample& s : samples) {
        int x, y;
        ASSERT_TRUE(arc.GetPos(s.ms, &x, &y));
        EXPECT_EQ(x, s.x) << s.ms;
        EXPECT_EQ(y, s.y) << s.ms;
    }
    double dx, dy;
    // Fractions of a millisecond are dropped even here: 2500.9 counts as 2500, which gives exactly
    // 100.0 and not 100.18.
    ASSERT_TRUE(arc.GetPosD(2500.9, &dx, &dy));
    EXPECT_EQ(dx, 100.0);
    EXPECT_TRUE(arc.Invalidate());
    EXPECT_FALSE(arc.GetPosD(2500, &dx, &dy));
}

TEST(ArcMotion, TakenUpInTheMiddle)
{
    CArcMotion arc;
    // Taking up the arc at x = 100 of 200 puts it at its peak at time 0, with half of the way
    // remaining.
    arc.Init(0, 0, 100, 200, 100, 1000, 50, 100, false, false);
    int x, y;
    arc.GetPos(0, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 150);
    EXPECT_DOUBLE_EQ(arc.GetRemaining(), 0.5);
}

// Zero time, zero height and a vertical throw stay finite.
TEST(ArcMotion, DegenerateArcsNeverDivideByZero)
{
    int x, y;
    CArcMotion noTime;
    // With no duration to divide by, the arc is at its end at once.
    noTime.Init(0, 10, 20, 30, 40, 0, 50, 10, false, false);
    ASSERT_TRUE(noTime.GetPos(5, &x, &y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    CArcMotion flat;
    // Zero height means a straight line, so the end at 50 is accepted although it lies above y0 +
    // H = 0.
    flat.Init(0, 0, 0, 100, 50, 1000, 0, 0, false, false);
    ASSERT_TRUE(flat.GetPos(500, &x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 25);

    CArcMotion vertical;
    // Both ends share x = 40, so the height has to come from the elapsed time.
    vertical.Init(0, 40, 100, 40, 100, 1000, 50, 40, false, false);
    ASSERT_TRUE(vertical.GetPos(500, &x, &y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 150);
}

// The curve turns at y0 + H: an end beyond that is refused, one at it is the top.
TEST(ArcMotion, AnEndBeyondTheTurningPointIsRefused)
{
    const struct { double y1; bool valid; } cases[] = {{151, false}, {1e9, false}, {150, true}, {-500, true}};
    for (const auto& c : cases) {
        CArcMotion arc;
        EXPECT_EQ(arc.Init(0, 0, 100, 200, c.y1, 1000, 50, 0, false, false), c.valid) << c.y1;
        EXPECT_EQ(arc.IsValid(), c.valid) << c.y1;
        int x, y;
        if (c.valid) {
            ASSERT_TRUE(arc.GetPos(1000, &x, &y));
            EXPECT_EQ(y, static_cast<int>(c.y1)) << "ends at its end";
        }
    }
}

TEST(PathMotion, InterpolatesLoopsAndFinishes)
{
    CPathMotion path;
    ASSERT_TRUE(path.Init(0, 0, true, 3));
    // Keys are added out of time order on purpose; the samples below hold only if the path orders
    // them by time.
    ASSERT_TRUE(path.AddKey(1000, 100, 0));
    ASSERT_TRUE(path.AddKey(0, 0, 0));
    ASSERT_TRUE(path.AddKey(500, 100, 100));
    EXPECT_FALSE(path.AddKey(250, 1, 1)) << "full";

    // The last key's time, 1000, is the loop length, so 1250 and 100250 both wrap to 250. A time
    // before the start holds the first key.
    const Sample samples[] = {{-10, 0, 0}, {0, 0, 0},     {250, 50, 50},  {500, 100, 100},
                              {750, 100, 50}, {1000, 100, 0}, {1250, 50, 50}, {100250, 50, 50}};
    for (const Sample& s : samples) {
        int x, y;
        ASSERT_TRUE(path.GetPosI(s.ms, &x, &y));
        EXPECT_EQ(x, s.x) << s.ms;
        EXPECT_EQ(y, s.y) << s.ms;
    }
    EXPECT_FALSE(path.IsFinished());

    CPathMotion once;
    once.Init(100, 0, false, 4);
    once.AddKey(0, 0, 0);
    once.AddKey(100, 10, 20);
    int x, y;
    // The path starts at 100, so 150 is 50 ms in, halfway to the key at 100.
    once.GetPosI(150, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 10);
    once.GetPosI(400, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(once.IsFinished());
}

TEST(PathMotion, RefusesDuplicateKeysAndBadCapacity)
{
    CPathMotion path;
    EXPECT_FALSE(path.Init(0, 0, false, 0));
    EXPECT_FALSE(path.AddKey(0, 0, 0));
    ASSERT_TRUE(path.Init(0, 100, false, 8));
    EXPECT_TRUE(path.AddKey(600, 1, 1));
    EXPECT_FALSE(path.AddKey(600, 2, 2));
    EXPECT_EQ(path.GetKeyCount(), 1);
    // A single key looped never spins.
    CPathMotion single;
    // The only key is at time 0, so the loop length is 0 and there is nothing to wrap by.
    single.Init(0, 0, true, 1);
    single.AddKey(0, 7, 8);
    int x, y;
    ASSERT_TRUE(single.GetPosI(5000, &x, &y));
    EXPECT_EQ(x, 7);
}

}  // namespace
