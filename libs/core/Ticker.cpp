// Frame pacing on the platform clock: a wait sleeps through all but its last
// millisecond and spins only for that, so a frame still ends as close to its
// period as the 1 ms clock allows while the core stays free.
#include "libs/core/Ticker.h"

#include "libs/core/MainWindow.h"
#include "libs/core/SystemTime.h"
#include "platform/win32/Clock.h"

// The target rate is cleared here, so SetFrameRate has to come after Init to have an effect.
bool CTicker::Init(CMainWindow* window, const char* /*commandLine*/)
{
    if (!window || !window->GetHandle())
        return false;
    m_pWindow = window;
    m_pApplication = window->GetApplication();
    m_nFrameRate = 0;
    ResetFrameCount(true);
    ResetClock();
    return true;
}

void CTicker::Term() { Reset(); }

void CTicker::Reset()
{
    m_pWindow = nullptr;
    m_pApplication = nullptr;
    m_nFramesCounted = 0;
    m_nCountStart = 0;
    m_nMeasuredRate = 0;
    m_nFrameRate = 0;
    m_nFramePeriod = 0;
    m_nLastTick = 0;
    m_nFrameDelta = 0;
    m_nPrevFrameEnd = 0;
}

bool CTicker::Tick()
{
    // Paired with timeEndPeriod at the end; a return added in between would leave the request
    // open.
    timeBeginPeriod(1);
    DWORD now = timeGetTime();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    // It is taken before the wait, so this frame's wait counts in the next delta.
    m_nFrameDelta = now - m_nLastTick;
    if (m_nFrameDelta > kMaxFrameDelta)
        m_nFrameDelta = kMaxFrameDelta;
    m_nLastTick = now;
    // An m_nPrevFrameEnd of 0 means no frame has ended yet, so the first tick after Init or
    // ResetClock does not wait.
    if (m_nFrameRate != 0 && m_nPrevFrameEnd != 0) {
        DWORD elapsed = now - m_nPrevFrameEnd;
        // At 50 fps the period is 20 ms: a tick 12 ms after the previous frame's end waits for the
        // other 8.
        if (elapsed < m_nFramePeriod) {
            Delay(m_nFramePeriod - elapsed);
            // Read again because the wait moved the clock; the end of the frame and a new counting
            // window start from this value.
            now = timeGetTime();
        }
    }
    ++m_nFramesCounted;
    // The rate is the plain number of ticks in a window of at least 1000 ms, not scaled when the
    // window runs longer.
    if (m_nLastTick - m_nCountStart >= 1000) {
        m_nMeasuredRate = m_nFramesCounted;
        m_nFramesCounted = 0;
        m_nCountStart = now;
    }
    m_nPrevFrameEnd = now;
    timeEndPeriod(1);
    return true;
}

void CTicker::SetFrameRate(int fps)
{
    m_nFrameRate = fps;
    // Whole milliseconds: 60 fps gives 16, and above 1000 fps the period is 0 and nothing is
    // waited. With fps 0 the old period stays, but Tick ignores it.
    if (fps > 0)
        m_nFramePeriod = static_cast<DWORD>(1000 / fps);
}

void CTicker::ResetFrameCount(bool clearRate)
{
    m_nFramesCounted = 0;
    m_nCountStart = timeGetTime();
    if (clearRate)
        m_nMeasuredRate = 0;
}

void CTicker::ResetClock()
{
    m_nLastTick = timeGetTime();
    m_nFrameDelta = 0;
    m_nPrevFrameEnd = 0;
}

void CTicker::Delay(DWORD ms) { DelayMs(ms); }

bool CTicker::OnCommand(int, int, LPARAM) { return false; }
bool CTicker::OnMouseMove(WPARAM, int, int) { return false; }
bool CTicker::OnLButtonDown(WPARAM, int, int) { return false; }
bool CTicker::OnRButtonDown(WPARAM, int, int) { return false; }
bool CTicker::OnLButtonUp(WPARAM, int, int) { return false; }
bool CTicker::OnRButtonUp(WPARAM, int, int) { return false; }
bool CTicker::OnSysCommand(WPARAM) { return false; }
bool CTicker::OnSysKeyDown(WPARAM, LPARAM) { return false; }
bool CTicker::OnKeyDown(WPARAM, LPARAM) { return false; }
bool CTicker::OnKeyUp(WPARAM, LPARAM) { return false; }
bool CTicker::OnChar(WPARAM, LPARAM) { return false; }
bool CTicker::OnImeChar(WPARAM, LPARAM) { return false; }
bool CTicker::OnUniChar(WPARAM, LPARAM) { return false; }
bool CTicker::OnImeComposition(HWND, WPARAM, LPARAM) { return false; }
