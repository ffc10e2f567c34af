// The meters on the scripted clock: the animated gauge with its carried
// remainder, the full-meter command and the drop that keeps the surplus,
// hidden and frozen meters, and the saved block.
#include "game/play/Meter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/play/PlayGlobals.h"
#include "game/play/SaveStream.h"
#include "game/shell/Globals.h"
#include "libs/graphics/ObjectMgr.h"
#include "platform/win32/Messages.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// Drives a CMeter frame by frame on a clock the tests move themselves, and watches it from three
// sides: its getters, the WM_COMMAND messages it posts and the picture it places. Step advances
// the global time and runs one update, TakeCommands empties the message queue, and PlacedFrame
// draws the placed objects and recognises the frame by its colour. The meter reads the mode, the
// clock, the window and the play state from globals, so SetUp fills them before a meter exists and
// TearDown clears them.
constexpr int kX = 120, kY = 80;

// Gives each frame its own colour: frame 0 is 0x28C833 and frame 42 is 0xFA2033, so no byte
// overflows. The constant low byte keeps every frame distinct from the black the buffer is cleared
// to.
DWORD FrameColour(int frame) { return DWORD(40 + frame * 5) << 16 | DWORD(200 - frame * 4) << 8 | 0x33; }

struct Posted {
    int command;
    LPARAM param;
};

class MeterTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        std::vector<int> frames;
        for (int f = 0; f < CMeter::kFrames; ++f)
            frames.push_back(f);
        MakeSet("GAME_METERS_PIECE", frames, 6, 6, FrameColour);
        MakeSet("GAME_METERS_BLOCK", frames, 6, 6, FrameColour);
        g_hMainWnd = m_hWnd;
        // The meter only asks whether a play screen runs; it never calls it.
        g_pPlayState = reinterpret_cast<CPlayState*>(this);
        g_nGameMode = GM_WORDDUEL;
        g_nGameTime = 50000;
        g_nFrameTime = 20;
        // Empties the queue so that a command left from earlier is not counted in this test.
        TakeCommands();
    }
    void TearDown() override
    {
        g_pPlayState = nullptr;
        g_hMainWnd = nullptr;
        g_nGameMode = GM_NONE;
        ShellEngineFixture::TearDown();
    }
    static std::vector<Posted> TakeCommands()
    {
        std::vector<Posted> posted;
        MSG msg;
        // The filter takes only WM_COMMAND and leaves other messages queued. The null window
        // accepts messages for any window of this thread.
        while (PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            posted.push_back({static_cast<int>(LOWORD(msg.wParam)), msg.lParam});
        return posted;
    }
    // The frame the meter placed since the last call, or -1 for none.
    int PlacedFrame()
    {
        // Cleared first, or a meter that placed nothing would still show the frame drawn by the
        // call before.
        Back()->Fill(0);
        CObjectMgr* objects = GetObjectMgr(g_EngineCore);
        objects->Update(Display()->GetBack(), nullptr);
        // Drops the placed objects, so the next call sees only what is placed after this one.
        objects->Clear();
        const DWORD c = PixelAt(Back(), kX, kY);
        for (int f = 0; f < CMeter::kFrames; ++f)
            if (c == FrameColour(f))
                return f;
        return -1;
    }
    // One game frame of ms: the clock moves, the meter updates.
    void Step(CMeter& meter, DWORD ms = 20)
    {
        // Both clocks move before the update: the frame time sets how far the gauge climbs, the
        // game time decides when a drop is due.
        g_nFrameTime = ms;
        g_nGameTime += ms;
        meter.Update();
    }
};
}  // namespace

TEST_F(MeterTest, FullMeterPostsOnceAndDropsKeepingTheSurplus)
{
    CMeter meter;
    // The speed is in frames per millisecond: 0.05 * 20 ms is one frame per step.
    ASSERT_TRUE(meter.Init(kX, kY, 300, CMeter::kPieceMeter, 0.05f));
    meter.AddPoints(450);
    int previous = 0;
    std::vector<Posted> posted;
    // Stops as soon as a drop is scheduled; the limit of 60 leaves room beyond the 42 steps the
    // climb needs.
    for (int i = 0; i < 60 && meter.GetDropTime() == 0; ++i) {
        Step(meter);
        const int shown = meter.GetShownFrame();
        EXPECT_LE(shown - previous, 1) << "the gauge climbs one frame per 20 ms at this speed";
        EXPECT_EQ(PlacedFrame(), shown);
        previous = shown;
        for (const Posted& p : TakeCommands())
            posted.push_back(p);
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].command, CMeter::kFullCommand);
    EXPECT_EQ(posted[0].param, CMeter::kPieceMeter);
    EXPECT_EQ(meter.GetShownFrame(), 42);
    const DWORD dropAt = meter.GetDropTime();
    EXPECT_EQ(dropAt, g_nGameTime + 200);

    // Runs nine of the ten steps to the drop and stops one short, so the single Step after the
    // loop lands exactly on the drop time.
    while (g_nGameTime + 20 < dropAt) {
        Step(meter);
        EXPECT_EQ(meter.GetValue(), 450);
    }
    EXPECT_TRUE(TakeCommands().empty()) << "no second command while the drop is pending";
    Step(meter);
    // The drop takes off one full meter, 450 - 300, instead of clearing the value.
    EXPECT_EQ(meter.GetValue(), 150);
    EXPECT_EQ(meter.GetDropTime(), 0u);
    EXPECT_EQ(meter.GetTargetFrame(), 21);  // half full
    EXPECT_EQ(meter.GetShownFrame(), 1);    // climbing again from the empty gauge
    for (int i = 0; i < 40; ++i)
        Step(meter);
    EXPECT_EQ(meter.GetShownFrame(), 21);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(MeterTest, TargetFrameOfTheValue)
{
    struct Case {
        int max, value, frame;
        bool posts;
    };
    // The frames fit the percentage times 43 over 100, cut to a whole number and held at 42: 97
    // gives 41.71, so 41, and 98 gives 42.14, so 42. Only a value that reaches the maximum posts,
    // though the gauge looks full from 98 %. A maximum of 0 gives frame 0 and posts nothing.
    const Case cases[] = {
        {300, 299, 42, false},  // 99 %: looks full, is not
        {100, 98, 42, false}, {100, 97, 41, false}, {100, 50, 21, false}, {100, 3, 1, false},
        {100, 100, 42, true},  {300, 0, 0, false},  {0, 50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.max);
        CMeter meter;
        ASSERT_TRUE(meter.Init(kX, kY, c.max, CMeter::kBlockerMeter, 1.0f));
        meter.AddPoints(c.value);
        for (int i = 0; i < 5; ++i)  // 100 ms: short of a full meter's drop
            Step(meter);
        EXPECT_EQ(meter.GetTargetFrame(), c.frame);
        EXPECT_EQ(meter.GetShownFrame(), c.frame);
        const std::vector<Posted> posted = TakeCommands();
        EXPECT_EQ(!posted.empty(), c.posts);
        if (c.posts) {
            EXPECT_EQ(posted[0].param, CMeter::kBlockerMeter);
        }
    }
}

TEST_F(MeterTest, RemainderCarriesFractionsOfAFrame)
{
    CMeter meter;
    ASSERT_TRUE(meter.Init(kX, kY, 100, CMeter::kPieceMeter, 0.03f));
    meter.AddPoints(100);
    // One hundred steps of 0.3 make 30 frames. If the fraction were dropped at each step, the
    // gauge would never leave 0; the tolerance of 1 allows for float rounding.
    for (int i = 0; i < 100; ++i)
        Step(meter, 10);  // 0.3 frames a frame
    EXPECT_NEAR(meter.GetShownFrame(), 30, 1);
}

TEST_F(MeterTest, HiddenMainModeMeterStillPostsAndDrops)
{
    // A piece meter is hidden in the main mode, so the mode is set before the meter is made.
    g_nGameMode = GM_MAIN;
    CMeter meter;
    ASSERT_TRUE(meter.Init(kX, kY, 100, CMeter::kPieceMeter, 1.0f));
    EXPECT_TRUE(meter.IsHidden());
    meter.AddPoints(130);
    for (int i = 0; i < 5; ++i)
        Step(meter);
    EXPECT_EQ(TakeCommands().size(), 1u);
    // The climb of 42 frames ends in the third step at 20 frames a step, and the drop follows 200
    // ms later, so these 220 ms carry the clock past it and leave 130 - 100 = 30.
    for (int i = 0; i < 11; ++i)
        Step(meter);
    EXPECT_EQ(meter.GetValue(), 30);
    EXPECT_EQ(PlacedFrame(), -1) << "a hidden meter draws nothing";
}

TEST_F(MeterTest, FrozenMeterStandsAndNoPlayScreenPostsNothing)
{
    CMeter meter;
    ASSERT_TRUE(meter.Init(kX, kY, 100, CMeter::kBlockerMeter, 0.0f));
    meter.AddPoints(60);
    for (int i = 0; i < 10; ++i)
        Step(meter);
    // The value is at 60 %, but a speed of 0 adds no frames.
    EXPECT_EQ(meter.GetShownFrame(), 0);
    meter.SetSpeed(1.0f);
    meter.AddPoints(60);
    // Without a play state the gauge still fills to the top, but neither the command nor the drop
    // is started, so the 120 points stay.
    g_pPlayState = nullptr;
    for (int i = 0; i < 10; ++i)
        Step(meter);
    EXPECT_EQ(meter.GetShownFrame(), 42);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(meter.GetDropTime(), 0u);

    // Empty clears the value, the shown frame and the speed but keeps the maximum. The step after
    // it shows that an empty meter still places its frame 0.
    meter.Empty();
    EXPECT_EQ(meter.GetValue(), 0);
    EXPECT_EQ(meter.GetShownFrame(), 0);
    EXPECT_EQ(meter.GetSpeed(), 0.0f);
    EXPECT_EQ(meter.GetMax(), 100);
    Step(meter);
    EXPECT_EQ(PlacedFrame(), 0);
}

TEST_F(MeterTest, SavedBlockRoundTripsAndRefusesValuesOutOfRange)
{
    CMeter meter;
    ASSERT_TRUE(meter.Init(kX, kY, 250, CMeter::kBlockerMeter, 0.25f));
    meter.AddPoints(260);
    // Three steps of 0.25 * 7 = 1.75 frames make 5.25, so the block is saved while a fraction of a
    // frame is pending.
    for (int i = 0; i < 3; ++i)
        Step(meter, 7);
    meter.SetDropTime(123456);
    // Eight spare bytes show that Save writes exactly kSaveSize: they must be all the room that is
    // left.
    BYTE block[CMeter::kSaveSize + 8] = {};
    CSaveWriter out(block, sizeof block);
    ASSERT_TRUE(meter.Save(out));
    EXPECT_EQ(out.Room(), 8u);

    CMeter loaded;
    CSaveReader in(block, CMeter::kSaveSize);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(in.Room(), 0u);
    EXPECT_EQ(loaded.GetMax(), 250);
    EXPECT_EQ(loaded.GetValue(), 260);
    EXPECT_EQ(loaded.GetDropTime(), 123456u);
    EXPECT_EQ(loaded.GetSpeed(), 0.25f);
    EXPECT_EQ(loaded.GetShownFrame(), meter.GetShownFrame());
    EXPECT_EQ(loaded.GetTargetFrame(), meter.GetTargetFrame());
    // Saving the loaded meter again and comparing the bytes also covers state that no getter
    // shows, such as the remainder.
    BYTE again[CMeter::kSaveSize] = {};
    CSaveWriter out2(again, sizeof again);
    ASSERT_TRUE(loaded.Save(out2));
    EXPECT_EQ(std::memcmp(block, again, sizeof again), 0);

    struct Damage {
        int offset;
        uint32_t value;
    };
    uint32_t nan;
    const float quietNan = std::numeric_limits<float>::quiet_NaN();
    // Copies the bits of the NaN, since the damage table writes raw 32-bit values.
    std::memcpy(&nan, &quietNan, sizeof nan);
    // Each case overwrites one 4-byte field of a good block. NaN needs a case of its own because
    // every ordered comparison with it is false, so a test for too small or too large would let it
    // pass.
    for (const Damage& d : {Damage{0, 0xFFFFFFFFu}, Damage{8, 3}, Damage{44, 43}, Damage{48, 0x80000000u},
                            Damage{32, nan}}) {
        BYTE bad[CMeter::kSaveSize];
        std::memcpy(bad, block, sizeof bad);
        std::memcpy(bad + d.offset, &d.value, 4);
        CMeter target;
        CSaveReader reader(bad, sizeof bad);
        EXPECT_FALSE(target.Load(reader)) << "offset " << d.offset;
        // A refused value also marks the reader as failed, and the target keeps the maximum of 0
        // it had as a new meter.
        EXPECT_FALSE(reader.Ok());
        EXPECT_EQ(target.GetMax(), 0);
    }
    // One byte short: the load is refused and the meter keeps the value it already had.
    CSaveReader shortBlock(block, CMeter::kSaveSize - 1);
    EXPECT_FALSE(loaded.Load(shortBlock));
    EXPECT_EQ(loaded.GetValue(), 260);
}

TEST_F(MeterTest, RedrawShowsTheFrameOnScreenAndTheFillingGoesOn)
{
    CMeter meter;
    ASSERT_TRUE(meter.Init(kX, kY, 100, CMeter::kBlockerMeter, 0.05f));
    meter.AddPoints(100);
    for (int i = 0; i < 10; ++i)
        Step(meter);
    // Called only to clear out what the ten steps placed, so the next call sees the redraw alone.
    PlacedFrame();
    ASSERT_EQ(meter.GetShownFrame(), 10);
    meter.Redraw();
    EXPECT_EQ(PlacedFrame(), 10) << "a redraw shows the gauge as it was, not its full value";
    EXPECT_EQ(meter.GetShownFrame(), 10);
    // One more step gives frame 11, so the redraw neither advanced the filling nor set it back.
    Step(meter);
    EXPECT_EQ(PlacedFrame(), 11);
}
