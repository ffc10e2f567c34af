// The one clock of the program: timeGetTime, GetTickCount and Sleep all read
// it, so a test can replace it with a scripted clock and replay a whole game
// to the same frame. Times are 32-bit milliseconds that wrap.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class IClock {
public:
    virtual ~IClock() = default;
    virtual DWORD NowMs() = 0;          // milliseconds since an arbitrary start
    virtual void SleepMs(DWORD ms) = 0; // a scripted clock advances instead
};

// Replaces the clock (null restores the real one); returns the previous one.
IClock* SetClock(IClock* clock);

// A clock for tests: time passes only when told to, and every read can add a
// fixed step so that busy waits end.
class CManualClock : public IClock {
public:
    DWORD NowMs() override { DWORD now = m_nNow; m_nNow += m_nStepPerRead; return now; }
    void SleepMs(DWORD ms) override { m_nNow += ms; }
    void Advance(DWORD ms) { m_nNow += ms; }
    void Set(DWORD ms) { m_nNow = ms; }
    void SetStepPerRead(DWORD ms) { m_nStepPerRead = ms; }

private:
    DWORD m_nNow = 0;
    DWORD m_nStepPerRead = 0;
};

DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);
// Timer resolution requests; our clock is always 1 ms, so they only count.
UINT timeBeginPeriod(UINT ms);
UINT timeEndPeriod(UINT ms);
