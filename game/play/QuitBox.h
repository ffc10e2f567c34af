// The quick-quit box (state QUIT), opened by the play screen's quit button
// when the game could be saved: Yes ends the game, Save & Quit saves it and
// goes to the title without another question, No goes on playing. The play
// screen answers through the box-closed command with the end-confirmation
// or the save context.
#pragma once
#include "game/shell/MessageBoxState.h"

class CQuitState : public CMessageBoxState {
public:
    static constexpr int kFrame = 1;
    // The button row's distance above the frame's lower edge, and the
    // buttons' places from the frame's centre line.
    static constexpr int kRowFromBottom = 35;
    static constexpr int kYesFromCentre = -120;
    static constexpr int kSaveFromCentre = 4;
    static constexpr int kNoFromCentre = 124;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool CreateControls() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};

// Opens the box over the play screen unless a box is already up.
bool ShowQuitBox(bool dim);
