// The controls' common base (see ZubGuiControl.h).
#include "libs/gui/ZubGuiControl.h"

#include "libs/gui/GuiSound.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

// Holds what the controls share: rectangle and centre, state flags, blinking, click sound and
// messages to the owner window. Changes of look are recorded as a dirty flag. Update drives the
// blink from the system tick count, so it has to be called regularly while a blink runs. Init
// clears the sound bank, so a bank must be assigned after it.
bool CZubGuiControl::Init(uint32_t id, int left, int top, int right, int bottom, int clickSound, uint32_t flags)
{
    m_nId = id;
    m_nState = flags;
    m_pSoundBank = nullptr;
    m_nClickSound = clickSound;
    SetRect(left, top, right, bottom, true);
    m_nBlinkLeft = m_nBlinkPeriod = m_nBlinkCountdown = 0;
    m_nLastTick = GetTickCount();
    MarkDirty();
    return true;
}

void CZubGuiControl::Reset()
{
    m_nId = 0xFFFFFFFFu;
    m_nState = 0;
    m_nLeft = m_nCenterX = -1;
    m_nTop = m_nRight = m_nBottom = m_nCenterY = 0;
    m_hOwner = nullptr;
    m_pSoundBank = nullptr;
    m_nClickSound = 0;
    m_nBlinkLeft = m_nBlinkPeriod = m_nBlinkCountdown = 0;
    m_nLastTick = 0;
}

void CZubGuiControl::SetRect(int left, int top, int right, int bottom, bool recentre)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    if (recentre) {
        // Halves the width first: left 10 and right 25 give 15 / 2 + 10 = 17. Without recentre the
        // old centre stays.
        m_nCenterX = (right - left) / 2 + left;
        m_nCenterY = (bottom - top) / 2 + top;
    }
}

bool CZubGuiControl::OnMouseMove(WPARAM, int, int)
{
    if (!HasState(GUI_CAN_HOVER))
        return false;
    SetState(GUI_HOVERED | GUI_DIRTY);
    return true;
}

void CZubGuiControl::OnFocus(bool)
{
    MarkDirty();
}

bool CZubGuiControl::Update()
{
    UpdateBlink();
    return true;
}

void CZubGuiControl::StartBlink(DWORD durationMs, DWORD periodMs)
{
    m_nBlinkLeft = durationMs;
    m_nBlinkPeriod = periodMs;
    m_nBlinkCountdown = periodMs;
    m_nLastTick = GetTickCount();
}

void CZubGuiControl::UpdateBlink()
{
    const DWORD now = GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    DWORD ticks = now - m_nLastTick;
    m_nLastTick = now;
    if (m_nBlinkLeft == 0)
        return;
    // After a long pause the blink moves on by at most one capped step.
    if (ticks > kMaxBlinkStep)
        ticks = kMaxBlinkStep;
    if (ticks >= m_nBlinkLeft) {
        m_nBlinkLeft = 0;
        ClearState(GUI_BLINK_ON);
        MarkDirty();
        return;
    }
    m_nBlinkLeft -= ticks;
    // At most one flip per update, and overshoot is dropped: with 10 left, 25 elapsed and a period
    // of 100, the next flip is 100 ms away.
    if (ticks >= m_nBlinkCountdown) {
        m_nState ^= GUI_BLINK_ON;
        MarkDirty();
        m_nBlinkCountdown = m_nBlinkPeriod;
    } else {
        m_nBlinkCountdown -= ticks;
    }
}

void CZubGuiControl::StopBlink()
{
    m_nBlinkLeft = 0;
    ClearState(GUI_BLINK_ON);
    MarkDirty();
}

void CZubGuiControl::PlayClickSound()
{
    // Click sound 0 means none, so slot 0 of the bank is not reachable from here.
    if (m_pSoundBank && m_nClickSound)
        m_pSoundBank->Play(m_nClickSound, 0);
}

void CZubGuiControl::PostToOwner(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_hOwner)
        PostMessageA(m_hOwner, message, wParam, lParam);
}

void CZubGuiControl::PostCommand(uint32_t command) const
{
    PostToOwner(WM_COMMAND, command, 0);
}
