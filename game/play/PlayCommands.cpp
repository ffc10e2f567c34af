// Posting the play screen's commands.
#include "game/play/PlayCommands.h"

#include "game/play/PlayGlobals.h"
#include "game/shell/Globals.h"
#include "platform/win32/Messages.h"

void PostPlayCommand(DWORD command, LPARAM lParam)
{
    if (g_pPlayState && g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_COMMAND, command, lParam);
}
