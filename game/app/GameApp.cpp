// The game's application object and the static objects it hands out.
#include "game/app/GameApp.h"

#include "game/app/GameMgr.h"
#include "game/app/GameWindow.h"

CGameApp g_GameApp;

CMainWindow* CGameApp::CreateWindowObject() { return &g_GameWindow; }
CTicker* CGameApp::CreateTicker() { return &g_GameMgr; }
void CGameApp::DeleteWindowObject(CMainWindow* window) { window->Destroy(); }
void CGameApp::DeleteTicker(CTicker*) { g_GameMgr.Term(); }
