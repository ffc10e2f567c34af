// The game's application: the engine's application frame with the game's
// window flags and its static window and ticker objects, which are never
// deleted (the window is destroyed, the ticker ended).
#pragma once
#include "libs/core/Application.h"
#include "libs/core/MainWindow.h"

// Windowed frame, centred, own device context, no sizing border.
constexpr DWORD kGameWindowFlags = APP_WINDOWED | APP_CENTRED | APP_OWN_DC | APP_NO_SIZING;

class CGameApp : public CApplication {
public:
    CMainWindow* CreateWindowObject() override;
    CTicker* CreateTicker() override;
    void DeleteWindowObject(CMainWindow* window) override;
    void DeleteTicker(CTicker* ticker) override;
};

extern CGameApp g_GameApp;
