// The three screen-sized surfaces that every message box draws into: the
// box picture, the previous box picture (for a cross-fade from one box to
// the next) and the covered screen. They live in system memory, are made by
// the engine's DirectDraw manager and die with it.
#pragma once

class CDirSurf;
class CEngineCore;

extern CDirSurf* g_pBoxStatic;
extern CDirSurf* g_pPrevBoxStatic;
extern CDirSurf* g_pCoveredStatic;

// Makes the three at the work buffer's size and depth when the box picture
// does not exist yet; the two box pictures take the transparent colour as
// their key. A failure leaves none of them.
bool CreateBoxStatics(CEngineCore& core);
void ReleaseBoxStatics(CEngineCore& core);
// After lost surfaces: each existing one is restored.
void RestoreBoxStatics();
// After a change of display mode: made again at the new display's size and
// depth (the old ones are released when they outlived the switch).
bool ResetBoxStatics(CEngineCore& core);
