/*
 * Puts the game's own rules between the engine's main window and the game manager. OnMessage
 * settles erasing, the system menu and menu opening itself and passes other messages to the base
 * class. Closing and activation do a small step of their own and then run the base class's
 * handler. Key and mouse events go straight to g_GameMgr without reaching the base handlers.
 */
#include "game/app/GameWindow.h"

#include "game/app/GameMgr.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/EngineCore.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"

CGameWindow g_GameWindow;

bool CGameWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Until g_bInitialized is set, the base painting is not run and the answer is false.
        return g_bInitialized && CMainWindow::OnPaint();
    case WM_SYSCOMMAND:
        // The window as it is, not the option asked for: a start that fell
        // back to a window keeps the full-screen option.
        if ((wParam & 0xFFF0) == SC_KEYMENU && !g_EngineCore.IsWindowed())
            return true;  // no menu by Alt in full screen
        // Windows uses the low four bits of this wParam itself, hence the mask. The switch is
        // posted, so it runs after this message has been answered.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE && g_EngineCore.IsWindowed()) {
            PostMessageA(g_hMainWnd, WM_COMMAND, CMD_TOGGLE_SCREEN, 0);
            return true;
        }
        return false;
    case WM_INITMENU:
        return true;
    default:
        return CMainWindow::OnMessage(message, wParam, lParam);
    }
}

bool CGameWindow::OnClose()
{
    // A repeated close request is swallowed, so the base close does not start a second time.
    if (IsClosing())
        return true;
    return CMainWindow::OnClose();
}

bool CGameWindow::OnActivateApp(WPARAM active, LPARAM threadId)
{
    // A cursor still confined to the game would hamper the application now in front.
    if (!active)
        ClipCursor(nullptr);
    return CMainWindow::OnActivateApp(active, threadId);
}

bool CGameWindow::OnKeyDown(WPARAM virtualKey, LPARAM flags) { return g_GameMgr.OnKeyDown(virtualKey, flags); }
bool CGameWindow::OnLButtonDown(WPARAM keys, int x, int y) { return g_GameMgr.OnLButtonDown(keys, x, y); }
bool CGameWindow::OnRButtonDown(WPARAM keys, int x, int y) { return g_GameMgr.OnRButtonDown(keys, x, y); }
bool CGameWindow::OnLButtonUp(WPARAM keys, int x, int y) { return g_GameMgr.OnLButtonUp(keys, x, y); }
bool CGameWindow::OnRButtonUp(WPARAM keys, int x, int y) { return g_GameMgr.OnRButtonUp(keys, x, y); }
bool CGameWindow::OnMouseMove(WPARAM keys, int x, int y) { return g_GameMgr.OnMouseMove(keys, x, y); }
