// The real clock over std::chrono's steady clock, and the clock switch.
#include "platform/win32/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/ProcessLifetime.h"

namespace {
class CSteadyClock : public IClock {
public:
    DWORD NowMs() override
    {
        auto elapsed = std::chrono::steady_clock::now() - m_Start;
        return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    void SleepMs(DWORD ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Sleeps to the very tick at which the reading passes end, where
    // reading the clock until then would keep a core busy for a millisecond.
    void SleepPast(DWORD, DWORD end) override
    {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_Start);
        const DWORD now = static_cast<DWORD>(elapsed.count());
        if (now > end)
            return;
        std::this_thread::sleep_until(m_Start + elapsed + std::chrono::milliseconds(end - now + 1));
    }

private:
    // Starts a little above zero, as a machine's uptime would, so that
    // "no time yet" (0) is never a real reading.
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now() - std::chrono::seconds(10);
};

CSteadyClock& SteadyClock()
{
    return ProcessLifetime<CSteadyClock>();
}

std::atomic<IClock*> g_pClock{nullptr};

IClock& Current()
{
    IClock* clock = g_pClock.load();
    return clock ? *clock : SteadyClock();
}
}  // namespace

IClock* SetClock(IClock* clock)
{
    IClock* old = g_pClock.exchange(clock);
    return old ? old : &SteadyClock();
}

DWORD timeGetTime() { return Current().NowMs(); }
DWORD GetTickCount() { return Current().NowMs(); }
void Sleep(DWORD ms) { Current().SleepMs(ms); }
void SleepPastMs(DWORD now, DWORD end) { Current().SleepPast(now, end); }
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }
