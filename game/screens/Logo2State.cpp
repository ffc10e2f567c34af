// The second logo screen.
#include "game/screens/Logo2State.h"

#include "game/shell/Commands.h"
#include "game/shell/Globals.h"
#include "game/shell/ScreenWipes.h"
#include "game/shell/StateIds.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

namespace {
// Reveals a picture with a wipe, then posts one state change when its time is up. Skipping by key
// or click comes from the base class and does not wait for that time.
constexpr int kWipeMs = 500;
}

CLogo2State::CLogo2State() : CIntroScreen("Logo2", STATE_AFTER_INTRO) {}

bool CLogo2State::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    LoadBackground(GetBackground(), 2, false);
    LoadBackground(GetBackground(), 1, false);
    WipeBoxOut(kWipeMs);
    // The sum may wrap past zero; Update takes the signed difference, so 5 ms early reads as -5
    // even then.
    m_nEndTime = GetTickCount() + kShowMs;
    m_bEndPosted = false;
    return true;
}

void CLogo2State::Term()
{
    CGameState::Term();
    Reset();
}

bool CLogo2State::Update()
{
    // Posted once: the screen changes when the command comes back.
    if (!m_bEndPosted && static_cast<int32_t>(GetTickCount() - m_nEndTime) >= 0) {
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_SET_STATE, GetNextState());
        m_bEndPosted = true;
    }
    return true;
}
