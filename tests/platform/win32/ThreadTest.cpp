// Threads end by themselves: a worker stops on its flag and is waited for,
// and a handle closed while the thread runs does not stop it.
#include "platform/win32/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<bool> g_bStop{false};
std::atomic<int> g_nFinished{0};

DWORD Worker(void*)
{
    while (!g_bStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++g_nFinished;
    return 42;
}
}  // namespace

TEST(Thread, AWorkerStopsOnItsFlagAndReportsItsExitCode)
{
    g_bStop = false;
    HANDLE thread = CreateThread(nullptr, 10240, &Worker, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
    g_bStop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, ClosingARunningThreadsHandleLetsItFinish)
{
    g_bStop = false;
    int before = g_nFinished;
    HANDLE thread = CreateThread(nullptr, 0, &Worker, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    g_bStop = true;
    // Bounds a thread that never ends, not a slow one on a loaded machine.
    for (int i = 0; i < 60000 && g_nFinished == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(g_nFinished, before + 1);
}
