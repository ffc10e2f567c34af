// The one clock of the program: timeGetTime, GetTickCount and Sleep all read
// it, so a test can replace it with a scripted clock and replay a whole game
// to the same frame. Times are 32-bit milliseconds that wrap.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/win32/Win32Types.h"

class IClock {
public:
    virtual ~IClock() = default;
    virtual DWORD NowMs() = 0;          // milliseconds since an arbitrary start
    virtual void SleepMs(DWORD ms) = 0; // a scripted clock advances instead
    // Pauses until the clock reads past end; now is the caller's last
    // reading (at most end). Sleeps short of the last millisecond, which a
    // sleep may overrun, and reads the clock until it passes.
    virtual void SleepPast(DWORD now, DWORD end)
    {
        for (; now <= end; now = NowMs())
            if (end - now >= 1)
                SleepMs(end - now);
    }
};

// Replaces the clock (null restores the real one); returns the previous one.
IClock* SetClock(IClock* clock);

// A clock for tests: time passes only when told to, and every read can add a
// fixed step so that busy waits end. Only the thread that made the clock
// moves it: the game's own threads (the network worker) read it as it
// stands and pause for a real millisecond when they sleep, so the script
// alone decides the time.
class CManualClock : public IClock {
public:
    DWORD NowMs() override
    {
        if (!IsScriptThread())
            return m_nNow.load();
        if (m_bRealTime)
            return m_nNow = m_nRealBase + RealMsSinceFollowing();
        return m_nNow.fetch_add(m_nStepPerRead);
    }
    void SleepMs(DWORD ms) override
    {
        if (IsScriptThread() && !m_bRealTime)
            m_nNow += ms;
        else  // a real pause: real time, or the script's, moves on
            std::this_thread::sleep_for(std::chrono::milliseconds(m_bRealTime ? ms : (ms > 0 ? 1 : 0)));
    }
    void Advance(DWORD ms)
    {
        if (m_bRealTime)
            SleepMs(ms);
        else
            m_nNow += ms;
    }
    void Set(DWORD ms) { m_nNow = ms; }
    void SetStepPerRead(DWORD ms) { m_nStepPerRead = ms; }
    // While on, the script's time runs with real time (its sleeps and
    // advances really wait), going on from where it stood; then on from
    // where real time took it. For a test whose other side, a real X
    // server's input, keeps real time.
    void FollowRealTime(bool follow)
    {
        if (follow && !m_bRealTime) {
            m_nRealBase = m_nNow.load();
            m_RealStart = std::chrono::steady_clock::now();
        }
        if (!follow && m_bRealTime)
            m_nNow = m_nRealBase + RealMsSinceFollowing();
        m_bRealTime = follow;
    }

private:
    bool IsScriptThread() const { return std::this_thread::get_id() == m_Script; }
    DWORD RealMsSinceFollowing() const
    {
        return static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_RealStart)
                .count());
    }

    std::atomic<DWORD> m_nNow{0};
    std::atomic<DWORD> m_nStepPerRead{0};
    std::thread::id m_Script = std::this_thread::get_id();
    std::atomic<bool> m_bRealTime{false};
    // Only the script's thread reads these.
    DWORD m_nRealBase = 0;
    std::chrono::steady_clock::time_point m_RealStart;
};

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);
// Until timeGetTime() reads past end, from the caller's reading now.
void SleepPastMs(DWORD now, DWORD end);
// Timer resolution requests; our clock is always 1 ms, so they only count.
UINT timeBeginPeriod(UINT ms);
UINT timeEndPeriod(UINT ms);
