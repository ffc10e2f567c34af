// What the next message box shows: the program-wide box settings that the
// Show functions fill before a box opens and the closing box puts back to
// their defaults, and the table of the buttons a box can carry.
// Depends on nothing but the platform's types.
#pragma once
#include "platform/win32/Win32Types.h"

class CSpriteLayer;

struct CBoxParams {
    static constexpr int kMaxButtons = 4;

    bool m_bUseHeader = false;      // the header names an image set (else it is a title text)
    char m_szHeader[256] = {};
    char m_szBody[1024] = {};
    int m_nButton[kMaxButtons] = {1, 0, 0, 0};  // button-table indices, left to right
    LPARAM m_nContext = 0;          // comes back as lParam of the box-closed command
    int m_nFrame = 1;               // frame of the plain box (and of its header picture)
    int m_nBodySize = 15;
    int m_nTitleSize = 32;
    bool m_bDim = true;
    bool m_bFade = true;
    int m_nFadeMs = 250;
    int m_nFadeAlpha = 128;         // translucency of the dimmed covered screen
    bool m_bCrossFade = false;      // the next box fades in from the closing one
    int m_nOffsetX = 0, m_nOffsetY = 0;
    int m_nPressedButton = 0;       // command of the button that closed the last box
    CSpriteLayer* m_pLayer = nullptr;  // the layer of the box that opened last

    // A button of the box answers with the command (whatever its look).
    bool HasButtonFor(int command) const;
    // Back to what holds between boxes; the fade settings, the pressed
    // button and the layer stay.
    void ResetForNextBox();
};

extern CBoxParams g_BoxParams;

struct CBoxButtonRow {
    const char* m_pszImageSet;  // null for an empty row
    int m_nCommand;
};

constexpr int kBoxButtonCount = 16;
// The row of the Yes that quits, ends the game, replaces or deletes something.
constexpr int kDestructiveYesRow = 7;
extern const CBoxButtonRow g_BoxButtons[kBoxButtonCount];

// The first row of a command in the button table, 0 when absent.
int GetBoxButtonIndex(int command);
// The command of a row, 0 outside the table.
int GetBoxButtonCommand(int index);
// The image set of a row, null for none.
const char* GetBoxButtonImageSet(int index);
