// The base of the engine's controls (buttons, check boxes, sliders): an id,
// state flags, an inclusive rectangle with its centre, the owner window that
// clicks are posted to, an optional click-sound bank and the blink timer.
// Controls live in a CZubGuiMgr (libs/gui/ZubGuiMgr.h), which routes the
// mouse to them in coordinates relative to the rectangle's top-left.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CZubGuiSoundBank;

// Bits of CZubGuiControl::m_nState.
enum EGuiControlState : uint32_t {
    GUI_FOCUS = 0x1,
    GUI_OWNED = 0x2,       // the list deletes it
    GUI_DIRTY = 0x4,       // drawn at the list's next Draw
    GUI_DISABLED = 0x8,
    GUI_LOCKED_ON = 0x10,  // a check box that cannot be switched off
    GUI_BLINK_ON = 0x40,
    GUI_CAN_HOVER = 0x80,
    GUI_HOVERED = 0x100,
};

// Frames of the image-drawn controls.
enum EGuiFrame { GUI_FRAME_NORMAL = 1, GUI_FRAME_PRESSED = 2, GUI_FRAME_DISABLED = 3, GUI_FRAME_HOVER = 4 };

class CZubGuiControl {
public:
    static constexpr DWORD kMaxBlinkStep = 100;  // ms taken from the blink per update at most

    CZubGuiControl() = default;
    CZubGuiControl(const CZubGuiControl&) = delete;
    CZubGuiControl& operator=(const CZubGuiControl&) = delete;
    virtual ~CZubGuiControl() { CZubGuiControl::Reset(); }

    virtual bool Init(uint32_t id, int left, int top, int right, int bottom, int clickSound, uint32_t flags);
    virtual void Term() { Reset(); }
    virtual void Reset();
    virtual bool OnMouseMove(WPARAM keys, int x, int y);
    virtual bool OnLButtonDown(WPARAM, int, int) { return false; }
    virtual bool OnRButtonDown(WPARAM, int, int) { return false; }
    virtual bool OnButtonUp(WPARAM, int, int) { return false; }
    virtual void OnFocus(bool gained);
    virtual bool Update();
    virtual bool Draw() { return false; }
    virtual void PlayClickSound();

    void SetRect(int left, int top, int right, int bottom, bool recentre);
    bool Contains(int x, int y) const { return x >= m_nLeft && x <= m_nRight && y >= m_nTop && y <= m_nBottom; }
    void PostToOwner(UINT message, WPARAM wParam, LPARAM lParam) const;
    void PostCommand(uint32_t command) const;

    // Blinking: the owner starts it; the timer runs in Update.
    void StartBlink(DWORD durationMs, DWORD periodMs);
    void UpdateBlink();
    void StopBlink();
    bool IsBlinking() const { return m_nBlinkLeft > 0; }

    bool HasState(uint32_t bits) const { return (m_nState & bits) != 0; }
    void SetState(uint32_t bits) { m_nState |= bits; }
    void ClearState(uint32_t bits) { m_nState &= ~bits; }
    void MarkDirty() { m_nState |= GUI_DIRTY; }

    uint32_t m_nId = 0xFFFFFFFFu;
    uint32_t m_nState = 0;
    int m_nLeft = -1, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    int m_nCenterX = -1, m_nCenterY = 0;
    HWND m_hOwner = nullptr;
    CZubGuiSoundBank* m_pSoundBank = nullptr;
    int m_nClickSound = 0;
    DWORD m_nBlinkLeft = 0;
    DWORD m_nBlinkPeriod = 0;
    DWORD m_nBlinkCountdown = 0;
    DWORD m_nLastTick = 0;
};
