// The mode-select screen: the main picture game or letter racing, or back
// to the title; before a main game (or a duel) the start-level box is
// offered to a player who has already gone further in that mode.
#pragma once
#include <cstdint>

#include "game/screens/MenuScreen.h"
#include "game/shell/Commands.h"

class CZubGuiMgr;

enum ESelectCommand : uint32_t {
    CMD_SELECT_MAIN = 43114,
    CMD_SELECT_DUEL = 43115,
    CMD_SELECT_RACING = 43116,
    CMD_SELECT_TITLE = 43117,
    CMD_RACING_NAME_CONFIRMED = 43122,
};

// True when a game of the mode (1 or 2) should first offer a start level:
// not in the first run, and only after a game of the mode reached a level
// above 1.
bool ShouldOfferStartLevel(int mode);

class CSelectState : public CMenuScreen {
public:
    CSelectState();

    // The two mode buttons also take clicks on the picture above them.
    static constexpr int kHitGrowSides = 20;
    static constexpr int kHitGrowTop = 190;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool Leave(int nextId) override;
    bool Resume(int) override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool Redraw(bool fullRepaint) override;

    static CZubGuiMgr& Controls();
    static void ClearControls();

private:
    void CreateControls();
    void StartMode(int mode);
    void StartRacing();
};
