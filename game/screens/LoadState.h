// The load box (state LOAD), opened by the title's resume: one big button
// resumes the saved main game, the other the saved word duel; the button of
// the mode that has no saved game is disabled, Enter takes the saved one and
// Esc goes back without loading. A chosen game is loaded by the game
// manager (the load command with the mode).
#pragma once
#include "game/shell/MessageBoxState.h"

class CLoadState : public CMessageBoxState {
public:
    static constexpr int kFrame = 20;
    // The buttons' rows on the screen.
    static constexpr int kMainRowY = 298;
    static constexpr int kDuelRowY = 402;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;

private:
    int m_nSavedMode = 0;
};

// Opens the box unless a box is already up.
bool ShowLoadBox(bool dim);
// True when the command is one of the box's two load buttons.
bool IsLoadBoxChoice(int command);
