// The base of the small boxes with one or two buttons and a check box that
// remembers a choice (no connection, no server, agreement): the button row,
// raised when the box asks for it, then the check box centred on its point
// with its hit area widened over the label. Enter and Esc (and Space where
// the box says so) post the box's commands with its context.
#pragma once
#include "game/shell/MessageBoxState.h"

struct CCheckBoxPlace {
    int m_nCentreX, m_nCentreY;  // from the frame's top left corner
    int m_nWiden;                // the hit area's extra width to the right
    int m_nOffCommand, m_nOnCommand;
};

class CCheckBoxBox : public CMessageBoxState {
public:
    bool CreateControls() override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;

protected:
    // button2 may be 0; raise lifts the button row by that many pixels.
    void Configure(int frame, int button1, int button2, int raise, const CCheckBoxPlace& check, int enterCommand,
                   int escapeCommand, bool spaceEnters);
    bool Start(int id, DWORD p1, DWORD p2, DWORD p3);

private:
    int m_nButtons[2] = {};
    int m_nRaise = 0;
    CCheckBoxPlace m_Check{};
    bool m_bSpaceEnters = false;
};
