// The frame ticker: paces the frames (a target rate with a waited-out
// period, the frame delta capped at 100 ms, a measured rate per second) and
// receives the main window's input. The game's manager derives from it.
// Depends on the platform clock (timeGetTime) only.
#pragma once
#include "platform/win32/Win32Types.h"

class CApplication;
class CMainWindow;

class CTicker {
public:
    static constexpr DWORD kMaxFrameDelta = 100;

    CTicker() = default;
    virtual ~CTicker() = default;
    CTicker(const CTicker&) = delete;
    CTicker& operator=(const CTicker&) = delete;

    // False without a window object or handle; keeps the window and its
    // application, clears the target rate and restarts the count and clock.
    virtual bool Init(CMainWindow* window, const char* commandLine);
    virtual void Term();
    virtual void Reset();
    virtual bool IsValid() const { return m_pWindow != nullptr; }
    // One frame's timing: delta since the last tick (at most 100 ms), then a
    // wait for the rest of the period since the previous frame's end.
    virtual bool Tick();

    // Input handed on by the main window; the base handles none.
    virtual bool OnCommand(int notifyCode, int commandId, LPARAM lParam);
    virtual bool OnPaint() { return false; }
    virtual bool OnMouseMove(WPARAM keys, int x, int y);
    virtual bool OnLButtonDown(WPARAM keys, int x, int y);
    virtual bool OnRButtonDown(WPARAM keys, int x, int y);
    virtual bool OnLButtonUp(WPARAM keys, int x, int y);
    virtual bool OnRButtonUp(WPARAM keys, int x, int y);
    virtual bool OnSysCommand(WPARAM command);
    virtual bool OnSysKeyDown(WPARAM virtualKey, LPARAM flags);
    virtual bool OnKeyDown(WPARAM virtualKey, LPARAM flags);
    virtual bool OnKeyUp(WPARAM virtualKey, LPARAM flags);
    virtual bool OnChar(WPARAM charCode, LPARAM flags);
    virtual bool OnImeChar(WPARAM charCode, LPARAM flags);
    virtual bool OnUniChar(WPARAM charCode, LPARAM flags);
    virtual bool OnImeComposition(HWND hwnd, WPARAM wParam, LPARAM lParam);

    // 0 = unlimited; otherwise the period becomes 1000 / fps milliseconds.
    void SetFrameRate(int fps);
    void ResetFrameCount(bool clearRate);
    void ResetClock();
    // The program's one wait, DelayMs (libs/core/SystemTime.h).
    static void Delay(DWORD ms);

    CMainWindow* GetWindow() const { return m_pWindow; }
    CApplication* GetApplication() const { return m_pApplication; }
    DWORD GetFrameDelta() const { return m_nFrameDelta; }
    int GetMeasuredRate() const { return m_nMeasuredRate; }
    int GetFrameRate() const { return m_nFrameRate; }
    DWORD GetFramePeriod() const { return m_nFramePeriod; }

private:
    CMainWindow* m_pWindow = nullptr;
    CApplication* m_pApplication = nullptr;
    int m_nFramesCounted = 0;
    DWORD m_nCountStart = 0;
    int m_nMeasuredRate = 0;
    int m_nFrameRate = 0;
    DWORD m_nFramePeriod = 0;
    DWORD m_nLastTick = 0;
    DWORD m_nFrameDelta = 0;
    DWORD m_nPrevFrameEnd = 0;
};
