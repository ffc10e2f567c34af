// The clock switch: a scripted clock drives timeGetTime, GetTickCount and Sleep.
#include "platform/win32/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, ScriptedClockDrivesEveryReading)
{
    CManualClock manual;
    manual.Set(1000);
    SetClock(&manual);
    EXPECT_EQ(timeGetTime(), 1000u);
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(50);
    EXPECT_EQ(timeGetTime(), 1050u);
    manual.SetStepPerRead(2);
    EXPECT_EQ(timeGetTime(), 1050u);
    EXPECT_EQ(timeGetTime(), 1052u);
    SetClock(nullptr);
    EXPECT_NE(timeGetTime(), 0u) << "the real clock never reads zero";
}
