// The base of the small boxes with buttons from the box table: one or two
// buttons on the box's bottom row, and Enter,
// Esc and, where the box says so, Space posting the box's own commands with
// its context. Depends on the shell's message box.
#pragma once
#include "game/shell/MessageBoxState.h"

class CSmallBox : public CMessageBoxState {
public:
    bool CreateControls() override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;

protected:
    // Frame, buttons left to right (the second may be 0), the commands of
    // Enter and Esc, and whether Space enters too.
    void ConfigureBox(int frame, int button1, int button2, int enterCommand, int escapeCommand,
                      bool spaceEnters = false);
    // Opens the box; its own Enter and Esc commands outlast the framework's
    // buttons, which would claim them for OK and Cancel.
    bool Start(int id, DWORD p1, DWORD p2, DWORD p3);

private:
    int m_nButtons[2] = {};
    bool m_bSpaceEnters = false;
};
