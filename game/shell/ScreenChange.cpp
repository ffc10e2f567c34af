// The images' way back after a window-mode switch (see ScreenChange.h).
#include "game/shell/ScreenChange.h"

#include "game/shell/BoxStatics.h"
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/ImageSet.h"
#include "libs/rez/RezMgr.h"

namespace {
bool RecreateStateImages(CState* state)
{
    auto* screen = dynamic_cast<CGameState*>(state);
    return !screen || screen->RecreateImageSets();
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
