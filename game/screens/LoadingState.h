// The loading screen: shown while the game's global image sets, sounds and
// animations load, with a red bar that fills as each item arrives (150 items
// make it full). Input given while loading is dropped when it ends.
#pragma once
#include "game/shell/GameState.h"

class CEngineCore;

class CLoadingState : public CGameState {
public:
    static constexpr int kFullItemCount = 150;
    static constexpr DWORD kRedrawMs = 50;
    // The bar's rectangle in client coordinates; below 100 percent its right
    // edge is kBarLeft + 1 + 3.2 x percent.
    static constexpr RECT kBar{240, 435, 560, 439};

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    void Reset() override;
    bool Update() override;
    // Every command is swallowed while loading.
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool Redraw(bool noPresent) override;

    // Fills the bar at the percent (clamped to 0..100) on the visible surface.
    static void DrawProgress(int percent);
    // The bar's right edge at the percent.
    static int BarRight(int percent);

    static int GetItemCount();
    static int GetPercent();
};

// The engine core's progress callback: one call per loaded item.
void LoadingProgressCallback(CEngineCore& core);
