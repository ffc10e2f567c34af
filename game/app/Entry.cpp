// WinMain: options dialog, main window, loop.
#include "game/app/Entry.h"

#include <cstring>

#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/shell/GameKeys.h"
#include "game/shell/GamePaths.h"
#include "game/shell/Globals.h"
#include "game/shell/StartupOptions.h"
#include "platform/win32/Messages.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

namespace {
bool g_bStartupCancelled = false;
}  // namespace

bool WantsStartupOptions(const char* commandLine)
{
    return commandLine && (std::strstr(commandLine, "-ADV") || std::strstr(commandLine, "-adv"));
}

bool WasStartupCancelled() { return g_bStartupCancelled; }

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int)
{
    g_hInstance = instance;
    g_bStartupCancelled = false;
    // The start-up options write the settings: a second copy asks nothing.
    if (!HoldDataFolderOrSaySo())
        return ENTRY_FAILED;
    // Only the command line opens the options: keys reach the game only
    // through a focused window, which does not exist yet (see README.md).
    if (WantsStartupOptions(commandLine)) {
        if (ShowStartupOptions() == IDCANCEL) {
            g_bStartupCancelled = true;
            return ENTRY_FAILED;
        }
    }
    int width = 800 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    int height = 600 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CYMENU);
    RegisterGameAccelerators();
    if (!g_GameApp.Init(instance, "Tave Lore", "TAVELORE", commandLine, kGameWindowFlags, width, height)) {
        if (const char* reason = GetNoDisplayReason())
            g_GameMgr.LogNoWindow(reason);
        return ENTRY_FAILED;
    }
    g_hMainWnd = g_GameApp.GetMainWindowHandle();
    int result = g_GameApp.Run();
    g_GameApp.Term();
    return result;
}
