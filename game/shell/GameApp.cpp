// The game's application object and the static objects it hands out.
#include "game/shell/GameApp.h"

#include "game/shell/FrameTicker.h"

namespace {
CMainWindow g_GameWindow;
// Stands where the game manager will: frame pacing only.
CFrameOnlyTicker g_FrameTicker;
}  // namespace

CGameApp g_GameApp;

CMainWindow* CGameApp::CreateWindowObject() { return &g_GameWindow; }

CTicker* CGameApp::CreateTicker() { return &g_FrameTicker; }

void CGameApp::DeleteWindowObject(CMainWindow* window) { window->Destroy(); }

void CGameApp::DeleteTicker(CTicker* ticker) { ticker->Term(); }
