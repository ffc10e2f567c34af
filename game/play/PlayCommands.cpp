// Posting the play screen's commands.
#include "game/play/PlayCommands.h"

#include "game/play/PlayGlobals.h"
#include "game/shell/Commands.h"
#include "game/shell/Globals.h"
#include "platform/win32/Messages.h"

// Hands play-screen commands to the main window's message queue as WM_COMMAND, with the id in
// wParam, and picks out the ids that belong to the play screen.
void PostPlayCommand(DWORD command, LPARAM lParam)
{
    if (g_pPlayState && g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_COMMAND, command, lParam);
}

bool IsPlayScreenCommand(DWORD command)
{
    // Ids outside this list, such as CMD_PLAY_MENU_CLOSED, give false.
    switch (command) {
    case CMD_PLAY_TIPS_CLOSED:
    case CMD_BOX_CLOSED:
    case CMD_PLAY_SAVE_NOW:
    case CMD_PLAY_SET_STEP:
    case CMD_PLAY_STEP:
    case CMD_PLAY_METER_FULL:
    case CMD_PLAY_STEP_LATER:
    case CMD_PLAY_PANEL_GONE: return true;
    default: return false;
    }
}
