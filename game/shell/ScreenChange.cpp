// The images' way back after a window-mode switch (see ScreenChange.h).
#include "game/shell/ScreenChange.h"

#include "game/shell/BoxStatics.h"
#include "game/shell/Commands.h"
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/ImageSet.h"
#include "libs/rez/RezMgr.h"
#include "platform/win32/Window.h"

namespace {
bool RecreateStateImages(CState* state)
{
    auto* screen = dynamic_cast<CGameState*>(state);
    return !screen || screen->RecreateImageSets();
}

// The reason a window cannot open on this desktop, or null.
const char* WindowRefusal(const CDesktopMode& desktop)
{
    constexpr int kMinWindowedHeight = 768;
    if (desktop.m_nHeight < kMinWindowedHeight)
        return "CANTRUNWINDOWED";
    return desktop.m_bPalette ? "CANTRUNWINDOWED256" : nullptr;
}
}  // namespace

bool RebuildImagesAfterScreenChange()
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    if (!sets)
        return false;
    sets->SetTransparentColor(255, 0, 255);
    if (CRezDir* global = g_RezMgr.IsOpen() ? g_RezMgr.FindDir("GAME_IMAGES") : nullptr) {
        const int count = sets->RestoreAll(global, "GAME", "_");
        if (count < 0) {
            DebugPrintf("Unable to recreate global game image sets after screen change\n");
            return false;
        }
        DebugPrintf("%i global game image sets recreated due to screen change\n", count);
    }
    ResetBoxStatics(g_EngineCore);
    const bool paused = RecreateStateImages(g_StateMgr.GetPausedState());
    return RecreateStateImages(g_StateMgr.GetCurrentState()) && paused;
}

bool ToggleScreen(const CDesktopMode& desktop)
{
    CState* current = g_StateMgr.GetCurrentState();
    if (!g_EngineCore.IsReady() || !current || current->GetId() == STATE_LOGO || current->GetId() == STATE_LOGO2)
        return false;
    const bool toWindow = !g_EngineCore.IsWindowed();
    if (const char* refusal = toWindow ? WindowRefusal(desktop) : nullptr) {
        ShowMessageBox(BOX_CONTEXT_NOTICE, "GAME_MESSAGEBOXHEADERS_MARLOWPIES", refusal, CMD_BOX_OK, 0, 0, 0, true,
                       15, true);
        return false;
    }
    if (!(toWindow ? g_EngineCore.SetWindowed() : g_EngineCore.SetFullScreen()))
        return false;
    const bool rebuilt = RebuildImagesAfterScreenChange();
    if (rebuilt)
        if (auto* screen = dynamic_cast<CGameState*>(g_StateMgr.GetCurrentState()))
            screen->Redraw(false);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return rebuilt;
}
