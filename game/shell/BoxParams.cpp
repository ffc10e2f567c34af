// The box settings record and the box button table.
#include "game/shell/BoxParams.h"

#include "game/shell/Commands.h"

// Keeps the one settings record that boxes share and the table that gives each button index its
// command and picture. Slots in m_nButton hold table indices, not commands: GetBoxButtonIndex
// turns a command into an index, and the two getters turn an index back into a command or an image
// set. Index 0 means no button throughout.
CBoxParams g_BoxParams;

// The position of a row is its index, so moving one changes what stored slots and
// kDestructiveYesRow (7) refer to.
const CBoxButtonRow g_BoxButtons[kBoxButtonCount] = {
    {nullptr, 0},
    {"GAME_BUTTONS_OK", CMD_BOX_OK},
    {"GAME_BUTTONS_CANCEL", CMD_BOX_CANCEL},
    {"GAME_BUTTONS_YES", CMD_BOX_YES},
    {"GAME_BUTTONS_NO", CMD_BOX_NO},
    {"GAME_BUTTONS_NEXT", 42034},
    {"GAME_BUTTONS_BACK", 42035},
    // The Yes of a question that quits, ends the game, replaces or deletes:
    // it answers as Yes, in the destructive colour.
    {"GAME_BUTTONS_YESDESTRUCTIVE", CMD_BOX_YES},
    {nullptr, 0},
    {nullptr, 0},
    {"GAME_BUTTONS_MOREGAMES", 42101},
    {"GAME_BUTTONS_DLGNOTHANKS", 42102},
    {"GAME_BUTTONS_DLGSUBMIT", 42103},
    {"GAME_BUTTONS_ONLINESUPPORT", 42031},
    {"GAME_BUTTONS_SEND", 42120},
    {"GAME_BUTTONS_AGREE", LEGAL_AGREED},
};

bool CBoxParams::HasButtonFor(int command) const
{
    for (int slot : m_nButton)
        if (slot != 0 && GetBoxButtonCommand(slot) == command)
            return true;
    return false;
}

void CBoxParams::ResetForNextBox()
{
    m_bUseHeader = false;
    m_szHeader[0] = '\0';
    m_szBody[0] = '\0';
    // Row 1 is OK, so a box whose opener sets no buttons still gets one.
    m_nButton[0] = 1;
    m_nButton[1] = m_nButton[2] = m_nButton[3] = 0;
    m_nContext = 0;
    m_nOffsetX = m_nOffsetY = 0;
    m_nFrame = 1;
    m_nBodySize = 15;
    m_nTitleSize = 32;
    m_bDim = true;
}

int GetBoxButtonIndex(int command)
{
    // The empty rows also carry command 0; without this test the search would return row 8.
    if (command == 0)
        return 0;
    // The first match wins, so CMD_BOX_YES finds the plain Yes in row 3; the destructive one has
    // to be set by its row number.
    for (int i = 1; i < kBoxButtonCount; ++i)
        if (g_BoxButtons[i].m_nCommand == command)
            return i;
    return 0;
}

int GetBoxButtonCommand(int index)
{
    return index >= 0 && index < kBoxButtonCount ? g_BoxButtons[index].m_nCommand : 0;
}

const char* GetBoxButtonImageSet(int index)
{
    return index >= 0 && index < kBoxButtonCount ? g_BoxButtons[index].m_pszImageSet : nullptr;
}
