// The images' way back after a window-mode switch (see ScreenChange.h).
#include "game/shell/ScreenChange.h"

#include "game/shell/BoxStatics.h"
#include "game/shell/Commands.h"
#include "game/shell/Globals.h"
#include "game/shell/WaitCursor.h"
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/ImageSet.h"
#include "libs/rez/RezMgr.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
// A null state, or one that is not a CGameState, has no image sets to recreate and counts as
// success, so callers may pass an absent paused state unchecked.
bool RecreateStateImages(CState* state)
{
    auto* screen = dynamic_cast<CGameState*>(state);
    return !screen || screen->RecreateImageSets();
}

bool RestoreStateImages(CState* state)
{
    auto* screen = dynamic_cast<CGameState*>(state);
    return !screen || screen->RestoreImageSets();
}

bool g_bRestoring = false;

// Released on every way out, so a failed restoration never blocks the next.
class CRestoringFlag {
public:
    CRestoringFlag() { g_bRestoring = true; }
    ~CRestoringFlag() { g_bRestoring = false; }
    CRestoringFlag(const CRestoringFlag&) = delete;
    CRestoringFlag& operator=(const CRestoringFlag&) = delete;
};

// The display's surfaces come first, and without them nothing else is tried. A failed paused or
// current screen also ends the run at once, before the redraw is posted. The number of global sets
// reloaded goes to the debug output and does not affect the result.
bool RestoreEverything(CImageSetMgr& sets)
{
    LogPrintf("RestorationHandler() - Restore the pages...\n");
    CDisplay* display = GetDisplay(g_EngineCore);
    if (!display || !display->RestoreLost()) {
        LogPrintf("RestorationHandler() - Page restoration failed\n");
        return false;
    }
    LogPrintf("RestorationHandler() - Restore global images\n");
    if (CRezDir* global = g_RezMgr.IsOpen() ? g_RezMgr.FindDir("GAME_IMAGES") : nullptr)
        DebugPrintf("Restored %i global game image sets\n", sets.ReloadAll(global, "GAME", "_"));
    LogPrintf("RestorationHandler() - Restore message box draw statics\n");
    RestoreBoxStatics();
    if (CState* paused = g_StateMgr.GetPausedState()) {
        LogPrintf("RestorationHandler() - Restore saved state\n");
        if (!RestoreStateImages(paused))
            return false;
    }
    LogPrintf("RestorationHandler() - Restore current game state\n");
    if (!RestoreStateImages(g_StateMgr.GetCurrentState()))
        return false;
    if (IsApplicationActive()) {
        LogPrintf("RestorationHandler() - Forcing a repaint because we are the foreground window\n");
        // Posted rather than sent: the command waits in the message queue and is not handled
        // inside this call.
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_REDRAW, 0);
    }
    return true;
}
}  // namespace

bool RestorationHandler()
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    if (g_bRestoring || !sets || !g_StateMgr.GetCurrentState())
        return false;
    // The flag is raised only after the check above. A refused nested call returns before it makes
    // a guard of its own, so it cannot clear the flag of the run still in progress.
    CRestoringFlag restoring;
    LogPrintf("RestorationHandler() - BEGIN\n");
    CWaitCursor wait;
    if (!RestoreEverything(*sets))
        return false;
    LogPrintf("RestorationHandler() - SUCCESS\n");
    return true;
}

bool RebuildImagesAfterScreenChange()
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    if (!sets)
        return false;
    // The manager gets its transparent colour before any set is made again below.
    sets->SetTransparentColor(255, 0, 255);
    if (CRezDir* global = g_RezMgr.IsOpen() ? g_RezMgr.FindDir("GAME_IMAGES") : nullptr) {
        const int count = sets->RestoreAll(global, "GAME", "_");
        // Only a negative count is a failure; zero sets recreated is accepted, as is a closed
        // archive or a missing directory, which skips this block.
        if (count < 0) {
            DebugPrintf("Unable to recreate global game image sets after screen change\n");
            return false;
        }
        DebugPrintf("%i global game image sets recreated due to screen change\n", count);
    }
    ResetBoxStatics(g_EngineCore);
    // The paused screen's result is kept and tested last, so the current screen's sets are
    // recreated even when the paused screen's failed. Joining the two calls directly with && would
    // skip the second one.
    const bool paused = RecreateStateImages(g_StateMgr.GetPausedState());
    return RecreateStateImages(g_StateMgr.GetCurrentState()) && paused;
}
