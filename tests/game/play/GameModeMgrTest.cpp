// The game-mode controller's rules: the blocker's speed from the two shares,
// its catch-up counted in frame times, the meter pinned by a freeze, and the
// 20-byte saved block.
#include "game/play/GameModeMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/play/Meter.h"
#include "game/play/SaveStream.h"

namespace {
constexpr float kLevelSpeed = 0.012f;

struct SpeedCase {
    int player, blocker;
    float expected;
};

TEST(BlockerSpeed, FollowsTheSharesOfThePictureByTheRule)
{
    const SpeedCase cases[] = {
        {0, 0, CGameModeMgr::kBaseDuelSpeed},    // duel start: the constant, not the level's speed
        {40, 40, CGameModeMgr::kBaseDuelSpeed},  // level: the constant again
        {20, 50, kLevelSpeed * 4.25f},           // blocker ahead: speed + (7.5 speed - speed) * B / 100
        {0, 100, kLevelSpeed * 7.5f},
        {30, 0, kLevelSpeed + (kLevelSpeed * 0.6666667f - kLevelSpeed) * 0.3f},  // player ahead sinks it
        {100, 10, kLevelSpeed * 0.6666667f},
    };
    for (const SpeedCase& c : cases)
        EXPECT_NEAR(CGameModeMgr::GetBlockerSpeed(kLevelSpeed, c.player, c.blocker), c.expected, 1e-6f)
            << c.player << " against " << c.blocker;
}

// Blocker steps of frameMs each until the catch-up changes; the steps taken.
int StepsUntilCatchUpChanges(CGameModeMgr& mode, int player, int blocker, DWORD frameMs)
{
    float before = mode.GetCatchUp();
    for (int step = 1; step <= 100000; ++step) {
        mode.AdjustDuelSpeed(player, blocker, frameMs, 0);
        if (mode.GetCatchUp() != before)
            return step;
    }
    return -1;
}

TEST(BlockerCatchUp, GrowsByAPeriodOfTenSecondsOfFrameTimesUpToItsCap)
{
    CGameModeMgr mode;
    ASSERT_FALSE(mode.Init(0));  // no mode: only the catch-up rules run
    // A period counts 10,000 ms of frame times: 589 steps of 17 ms.
    EXPECT_EQ(StepsUntilCatchUpChanges(mode, 30, 0, 17), 589);
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.001f);
    EXPECT_EQ(StepsUntilCatchUpChanges(mode, 30, 0, 17), 589);
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.0015f);
    // Frames of 10 ms: a period of 1,000 steps.
    EXPECT_EQ(StepsUntilCatchUpChanges(mode, 30, 0, 10), 1000);
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.002f);
    for (int i = 0; i < 100; ++i)
        StepsUntilCatchUpChanges(mode, 50, 20, 17);
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.025f) << "held at its cap";
}

TEST(BlockerCatchUp, ShrinksWhenThePlayerFallsBackAndHoldsOtherwise)
{
    CGameModeMgr mode;
    mode.Init(0);
    StepsUntilCatchUpChanges(mode, 30, 0, 17);
    StepsUntilCatchUpChanges(mode, 30, 0, 17);
    ASSERT_FLOAT_EQ(mode.GetCatchUp(), 0.0015f);
    // Ahead by less than 25, or at 90 % or more: a whole period changes nothing.
    for (int i = 0; i < 600; ++i) {
        mode.AdjustDuelSpeed(40, 20, 17, 0);
        mode.AdjustDuelSpeed(95, 10, 17, 0);
    }
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.0015f);
    EXPECT_GT(StepsUntilCatchUpChanges(mode, 20, 20, 17), 0);
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.001f);
    StepsUntilCatchUpChanges(mode, 10, 20, 17);
    StepsUntilCatchUpChanges(mode, 10, 20, 17);
    EXPECT_EQ(mode.GetCatchUp(), 0.0f) << "back to 0 exactly, never below";
    for (int i = 0; i < 2000; ++i)
        mode.AdjustDuelSpeed(10, 20, 17, 0);
    EXPECT_GE(mode.GetCatchUp(), 0.0f);
}

TEST(BlockerCatchUp, StopsChangingOnceTheLevelClockPassesTwoMinutes)
{
    CGameModeMgr mode;
    mode.Init(0);
    for (int i = 0; i < 5000; ++i)
        mode.AdjustDuelSpeed(30, 0, 17, 120001);
    EXPECT_EQ(mode.GetCatchUp(), 0.0f);
    for (int i = 0; i < 589; ++i)
        mode.AdjustDuelSpeed(30, 0, 17, 120000);
    EXPECT_FLOAT_EQ(mode.GetCatchUp(), 0.001f) << "at exactly two minutes it still counts";
}

// A blocker meter of maximum 1000 showing the frame, loaded from its block.
CMeter MeterShowing(int shownFrame)
{
    BYTE raw[CMeter::kSaveSize] = {};
    CSaveWriter w(raw, sizeof raw);
    for (int value : {1000, 900, CMeter::kBlockerMeter, 733, 205, 0, 0})
        w.PutInt(value);
    w.Put32(5000);      // a drop pending
    w.PutFloat(0.02f);  // speed
    w.Put32(0);
    w.PutFloat(0.5f);
    w.PutInt(38);  // target frame
    w.PutInt(shownFrame);
    CMeter meter;
    CSaveReader in(raw, sizeof raw);
    EXPECT_TRUE(meter.Load(in));
    return meter;
}

TEST(BlockerFreeze, PinsTheMeterAtTheFrameItShows)
{
    CMeter meter = MeterShowing(20);
    CGameModeMgr::PinBlockerMeter(meter);
    EXPECT_EQ(meter.GetValue(), 465) << "20 / 43 of the maximum";
    EXPECT_EQ(meter.GetTargetFrame(), 20);
    EXPECT_EQ(meter.GetSpeed(), 0.0f);
    EXPECT_EQ(meter.GetDropTime(), 0u);

    CMeter nearlyFull = MeterShowing(42);
    CGameModeMgr::PinBlockerMeter(nearlyFull);
    EXPECT_EQ(nearlyFull.GetValue(), 976);
    EXPECT_LT(nearlyFull.GetValue(), nearlyFull.GetMax()) << "a frozen meter never counts as full";
}

TEST(GameModeSave, WritesTwentyBytesAndReadsThemBack)
{
    CGameModeMgr mode;
    mode.Init(0);
    StepsUntilCatchUpChanges(mode, 30, 0, 17);
    mode.SetFreezeUntil(123456);
    BYTE block[CGameModeMgr::kSaveSize + 4] = {};
    BYTE raw[CGameModeMgr::kSaveSize] = {};
    // Mode 2 with the level speed, as a duel saves it.
    CSaveWriter head(raw, sizeof raw);
    head.PutInt(2);
    head.PutFloat(0.011f);
    head.PutFloat(0.001f);
    head.Put32(123456);
    head.PutFlag(true);
    ASSERT_TRUE(head.Ok());
    CSaveReader in(raw, sizeof raw);
    ASSERT_TRUE(mode.Load(in));
    EXPECT_EQ(mode.GetMode(), 2);
    EXPECT_FLOAT_EQ(mode.GetDuelSpeed(), 0.011f);
    EXPECT_TRUE(mode.IsDone());

    CSaveWriter out(block, sizeof block);
    ASSERT_TRUE(mode.Save(out));
    EXPECT_EQ(out.Room(), 4u) << "exactly 20 bytes";
    EXPECT_EQ(std::memcmp(block, raw, sizeof raw), 0);

    CSaveWriter tooSmall(block, CGameModeMgr::kSaveSize - 1);
    EXPECT_FALSE(mode.Save(tooSmall));
}

TEST(GameModeSave, RefusesABlockOutsideTheGamesValues)
{
    struct Bad {
        int mode;
        float speed, catchUp;
    };
    const Bad cases[] = {{0, 0.01f, 0}, {4, 0.01f, 0}, {-1, 0.01f, 0}, {2, NAN, 0}, {2, -0.5f, 0}, {2, 0.01f, 1e9f}};
    for (const Bad& c : cases) {
        BYTE raw[CGameModeMgr::kSaveSize] = {};
        CSaveWriter w(raw, sizeof raw);
        w.PutInt(c.mode);
        w.PutFloat(c.speed);
        w.PutFloat(c.catchUp);
        CGameModeMgr mode;
        CSaveReader in(raw, sizeof raw);
        EXPECT_FALSE(mode.Load(in)) << c.mode << " " << c.speed << " " << c.catchUp;
        EXPECT_FALSE(in.Ok());
    }
    CGameModeMgr mode;
    BYTE shortBlock[8] = {};
    CSaveReader in(shortBlock, sizeof shortBlock);
    EXPECT_FALSE(mode.Load(in));
}
}  // namespace
