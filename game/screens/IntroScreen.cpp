// The shared picture, cursor and skip handling of the screens before the title.
#include "game/screens/IntroScreen.h"

#include "game/shell/GameStateMgr.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

// Draws a state's background by loading it into the work buffer, restoring the back buffer from
// that and presenting on request. The logo screens redraw through it, and their key and click
// handlers both end in the same state change.
bool ShowScreenPicture(CGameState& state, const char* name, bool noPresent)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    if (!display || !state.LoadBackground(name, BUFFER_WORK, false))
        return false;
    display->RestoreBackFromWork();
    if (!noPresent)
        display->Present();
    return true;
}

void HideCursorInFullScreen()
{
    if (!g_EngineCore.IsReady() || g_EngineCore.IsWindowed())
        return;
    // ShowCursor returns the new show count: from 1, two calls give 0 and then -1, which ends the
    // loop.
    while (ShowCursor(FALSE) >= 0) {
    }
}

bool CIntroScreen::Redraw(bool noPresent)
{
    ShowScreenPicture(*this, m_szBackground, noPresent);
    return true;
}

void CIntroScreen::SkipToNextState()
{
    const int next = m_nNextState;
    g_StateMgr.ChangeState(next, 0, 0, 0);
}

bool CIntroScreen::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (virtualKey == VK_SPACE || virtualKey == VK_ESCAPE)
        SkipToNextState();
    return true;
}

bool CIntroScreen::OnLButtonDown(WPARAM, int, int)
{
    SkipToNextState();
    return true;
}
