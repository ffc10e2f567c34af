// The start-level box: ten buttons for levels 1, 10, 20 ... 90 over the
// mode-select screen; levels beyond what the player has reached in the mode
// are disabled (1, 10 and 20 never are).
#pragma once
#include "game/shell/MessageBoxState.h"

constexpr int kFirstLevelButton = 43131;
constexpr int kLastLevelButton = 43140;

// The start level of a button id (1 for any id that is not a level button).
int GetLevelForButton(int id);
// The highest start level offered in the mode: its MaxLevel, at least 20.
int GetStartLevelLimit(int mode);
// Opens the box unless a box is already open.
bool ShowLevel(bool dim);

class CLevelState : public CMessageBoxState {
public:
    static constexpr int kButtonPitch = 75;
    static constexpr int kFirstX = 75;
    static constexpr int kFirstY = 170;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
};
