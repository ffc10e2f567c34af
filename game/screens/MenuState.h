// The in-game menu box (state 6), opened over the play screen: resume, save,
// propose a word, options, end game and exit. It closes and tells the screen
// below which button was chosen with the menu-closed command.
#pragma once
#include "game/shell/MessageBoxState.h"

// The menu's buttons and its result (lParam: the button's command).
enum EMenuCommand {
    MENU_CMD_END_GAME = 42048,
    MENU_CMD_EXIT = 42049,
    MENU_CMD_OPTIONS = 42051,
    MENU_CMD_RESUME = 42052,
    MENU_CMD_CLOSED = 42053,
    MENU_CMD_SAVE = 43063,
    MENU_CMD_SUBMIT_WORD = 43119,
};

class CMenuState : public CMessageBoxState {
public:
    static constexpr int kFrame = 3;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool CreateControls() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;

    // The centre y of the nth shown button (0 first) below a frame top; a
    // racing game has one button fewer and spreads them wider.
    static int ButtonCentreY(int frameTop, int index, bool racing);
};
