// The game's window steps aside for a desktop dialog (see DesktopDialogScope.h).
#include "game/shell/DesktopDialogScope.h"

#include "game/shell/Commands.h"
#include "game/shell/Globals.h"
#include "libs/core/EngineCore.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

CDesktopDialogScope::CDesktopDialogScope()
{
    if (!g_EngineCore.IsReady() || g_EngineCore.IsWindowed() || IsIconic(g_hMainWnd))
        return;
    ShowWindow(g_hMainWnd, SW_MINIMIZE);
    m_bSteppedAside = true;
}

CDesktopDialogScope::~CDesktopDialogScope()
{
    if (!m_bSteppedAside)
        return;
    ShowWindow(g_hMainWnd, SW_RESTORE);
    // What the screen showed was lost while minimised.
    SendMessageA(g_hMainWnd, WM_COMMAND, CMD_REPAINT, 0);
}
