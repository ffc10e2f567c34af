// The message boxes' three shared surfaces (see BoxStatics.h).
#include "game/shell/BoxStatics.h"

#include <cstdint>

#include "libs/DDrawMgr/Display.h"
#include "libs/graphics/Image.h"

// Makes, restores and frees three surfaces as one set. The first pointer alone tells whether the
// set exists, so all three are filled and cleared together. The surface generation noted at
// creation tells a later reset whether the old surfaces are still there to be released or whether
// only their pointers remain.
CDirSurf* g_pBoxStatic = nullptr;
CDirSurf* g_pPrevBoxStatic = nullptr;
CDirSurf* g_pCoveredStatic = nullptr;

namespace {
constexpr DWORD kNoColorKey = 0xFFFFFFFFu;
CDirSurf** const kStatics[] = {&g_pBoxStatic, &g_pPrevBoxStatic, &g_pCoveredStatic};
uint32_t g_nStaticsGeneration = 0;  // the DirectDraw manager's, when they were made

void ForgetBoxStatics()
{
    for (CDirSurf** slot : kStatics)
        *slot = nullptr;
}
}  // namespace

bool CreateBoxStatics(CEngineCore& core)
{
    if (g_pBoxStatic)
        return true;
    CDisplay* display = GetDisplay(core);
    CDDrawMgr* mgr = core.GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW);
    CBackBuffer* work = display ? display->GetWork() : nullptr;
    if (!mgr || !work || !work->GetSurface() || work->GetWidth() < 1 || work->GetHeight() < 1)
        return false;
    const int width = work->GetWidth(), height = work->GetHeight(), bpp = work->GetSurface()->GetBpp();
    // In the order of kStatics: the two box pictures get the transparent colour, the covered
    // screen no key.
    const DWORD keys[] = {GetImageTransparentColor(), GetImageTransparentColor(), kNoColorKey};
    for (size_t i = 0; i < 3; ++i) {
        *kStatics[i] = mgr->CreateSysMemSurface(width, height, bpp, 0, keys[i]);
        if (!*kStatics[i]) {
            // Slots after the failed one are still null and are skipped, so a half-made set is
            // freed whole.
            ReleaseBoxStatics(core);
            return false;
        }
    }
    g_nStaticsGeneration = CDDrawMgr::GetSurfaceGeneration();
    return true;
}

void ReleaseBoxStatics(CEngineCore& core)
{
    CDDrawMgr* mgr = core.GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW);
    for (CDirSurf** slot : kStatics)
        if (*slot && mgr)
            mgr->DestroySurface(*slot);
    // The pointers are dropped even without a manager, since the surfaces die with it.
    ForgetBoxStatics();
}

void RestoreBoxStatics()
{
    for (CDirSurf** slot : kStatics)
        if (*slot && (*slot)->IsLost() != DD_OK)
            (*slot)->Restore();
}

bool ResetBoxStatics(CEngineCore& core)
{
    // A switch at the same depth keeps every surface: those are released, not leaked.
    if (g_nStaticsGeneration == CDDrawMgr::GetSurfaceGeneration())
        ReleaseBoxStatics(core);
    // After a change of generation the old pointers must not be destroyed, only forgotten; left
    // set, they would make CreateBoxStatics return at once with nothing made.
    ForgetBoxStatics();
    return CreateBoxStatics(core);
}
