// Frame pacing on the scripted clock: the 100 ms cap, the 16 ms period at
// 60 frames a second, no wait at rate 0, the measured rate and the wrap rule.
#include "libs/core/Ticker.h"

#include <gtest/gtest.h>

#include "platform/win32/Clock.h"

namespace {
class Ticker : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Clock.Set(1000);
        m_Clock.SetStepPerRead(0);
        m_pOld = SetClock(&m_Clock);
        m_Ticker.ResetClock();
    }
    void TearDown() override { SetClock(m_pOld); }
    CManualClock m_Clock;
    IClock* m_pOld = nullptr;
    CTicker m_Ticker;
};
}  // namespace

TEST_F(Ticker, DeltaIsCappedAtOneHundredAndRateZeroNeverWaits)
{
    m_Clock.Advance(7);
    m_Ticker.Tick();
    EXPECT_EQ(m_Ticker.GetFrameDelta(), 7u);
    m_Clock.Advance(5000);
    m_Ticker.Tick();
    EXPECT_EQ(m_Ticker.GetFrameDelta(), 100u) << "a long pause counts as 100 ms";
    DWORD before = timeGetTime();
    m_Ticker.Tick();  // rate 0 and a frozen clock: a busy wait would never end
    EXPECT_EQ(timeGetTime(), before);
    EXPECT_EQ(m_Ticker.GetFrameDelta(), 0u);
}

TEST_F(Ticker, SixtyFramesASecondWaitsOutASixteenMillisecondPeriod)
{
    m_Ticker.SetFrameRate(60);
    EXPECT_EQ(m_Ticker.GetFramePeriod(), 16u);
    m_Clock.SetStepPerRead(1);  // time passes while the ticker spins
    m_Ticker.Tick();            // the first frame has no previous end: no wait
    DWORD firstEnd = timeGetTime();
    EXPECT_LT(firstEnd - 1000, 5u);
    m_Clock.Advance(5);  // a short frame
    m_Ticker.Tick();
    DWORD secondEnd = timeGetTime();
    EXPECT_GE(secondEnd - firstEnd, 16u);
    EXPECT_LE(secondEnd - firstEnd, 20u);
    m_Clock.Advance(30);  // a long frame: no wait
    DWORD before = timeGetTime();
    m_Ticker.Tick();
    EXPECT_LE(timeGetTime() - before, 3u);
}

TEST_F(Ticker, MeasuredRateCountsTheFramesOfEachSecond)
{
    m_Ticker.ResetFrameCount(true);
    for (int i = 0; i < 62; ++i) {
        m_Clock.Advance(16);
        m_Ticker.Tick();
    }
    EXPECT_EQ(m_Ticker.GetMeasuredRate(), 0) << "992 ms: not a second yet";
    m_Clock.Advance(16);
    m_Ticker.Tick();
    EXPECT_EQ(m_Ticker.GetMeasuredRate(), 63);
}

TEST_F(Ticker, DelayEndsPastItsSpanAndSkipsAWrappingOne)
{
    m_Clock.SetStepPerRead(1);
    DWORD start = timeGetTime();
    CTicker::Delay(10);
    EXPECT_GT(timeGetTime() - start, 10u);
    m_Clock.Set(0xFFFFFFF0u);
    CTicker::Delay(100);  // start + 100 wraps: no wait
    EXPECT_LT(timeGetTime() - 0xFFFFFFF0u, 5u);
}
