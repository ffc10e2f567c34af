// The game's main window: the engine's main window with the game's answers
// to painting, the system menu, closing and activation, and its input handed
// to the game manager.
#pragma once
#include "libs/core/MainWindow.h"

class CGameWindow : public CMainWindow {
public:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnClose() override;
    bool OnActivateApp(WPARAM active, LPARAM threadId) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnRButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;
    bool OnRButtonUp(WPARAM keys, int x, int y) override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;
};

extern CGameWindow g_GameWindow;
