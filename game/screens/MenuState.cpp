// The in-game menu box (see MenuState.h).
#include "game/screens/MenuState.h"

#include "game/shell/BoxControls.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/StateIds.h"
#include "libs/gui/ZubGuiControl.h"

namespace {
// Builds the in-game menu from one table and turns a press into the box's result. CreateControls
// walks the table from top to bottom, leaving out or greying the save button where saving is not
// possible. OnCommand accepts just the commands found in the same table, so a new row is both
// shown and answered.
struct CMenuButton {
    const char* m_pszImageSet;
    int m_nCommand;
    uint32_t m_nControlId;
};

// The row order is the order on screen. Several rows share a control id, so it is the command that
// tells the buttons apart.
const CMenuButton kMenuButtons[] = {
    {"GAME_BUTTONS_RESUMEGAME", MENU_CMD_RESUME, 1},
    {"GAME_BUTTONS_SAVEGAME", MENU_CMD_SAVE, 1},
    {"GAME_BUTTONS_SUBMITDICTIONARY", MENU_CMD_SUBMIT_WORD, 2},
    {"GAME_BUTTONS_OPTIONS", MENU_CMD_OPTIONS, 2},
    {"GAME_BUTTONS_ENDGAME", MENU_CMD_END_GAME, 2},
    {"GAME_BUTTONS_EXITTODESKTOP", MENU_CMD_EXIT, 2},
};

bool IsMenuCommand(int command)
{
    for (const CMenuButton& button : kMenuButtons)
        if (button.m_nCommand == command)
            return true;
    return false;
}

bool IsPlayScreenBelow()
{
    const CState* covered = g_StateMgr.GetPausedState();
    return covered && covered->GetId() == STATE_PLAY;
}
}  // namespace

// For a frame top of 100 and index 2 this gives 100 + 119 + 86 = 305, and in a race 100 + 125 +
// 100 = 325.
int CMenuState::ButtonCentreY(int frameTop, int index, bool racing)
{
    return racing ? frameTop + 125 + 50 * index : frameTop + 119 + 43 * index;
}

bool CMenuState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    SetFrame(kFrameSet, kFrame);
    if (!InitBox(id, p1, p2, p3))
        return false;
    // Enter, Space and Esc all go back to the game.
    m_nEnterCommand = m_nEscapeCommand = MENU_CMD_RESUME;
    return true;
}

bool CMenuState::CreateControls()
{
    // With no first button set in the box parameters, the menu gets no controls and
    // m_bControlsMade is not set here.
    if (g_BoxParams.m_nButton[0] == 0)
        return true;
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    // A race cannot be saved.
    const bool racing = g_nGameMode == GM_RACING;
    const int x = m_nFrameLeft + m_nFrameWidth / 2;
    int shown = 0;
    for (const CMenuButton& row : kMenuButtons) {
        if (racing && row.m_nCommand == MENU_CMD_SAVE)
            continue;
        // The index counts the rows placed, not the table rows, so leaving out Save leaves no gap:
        // in a race the third row gets index 1.
        CMessageBoxButton* button = AddButton(row.m_nControlId, x, ButtonCentreY(m_nFrameTop, shown++, racing),
                                              row.m_nCommand, row.m_pszImageSet);
        // Save stays visible but disabled unless the paused state below is the play screen.
        // AddButton's result is tested before it is used.
        if (button && row.m_nCommand == MENU_CMD_SAVE && !IsPlayScreenBelow())
            button->SetState(GUI_DISABLED);
    }
    m_bControlsMade = true;
    return true;
}

bool CMenuState::OnCommand(int, int commandId, LPARAM)
{
    if (!IsMenuCommand(commandId))
        return false;
    // Every choice but resume opens something next, which fades in from
    // this box's picture.
    if (commandId != MENU_CMD_RESUME)
        SaveBoxForCrossFade();
    // The command is passed twice: as the box's own result and as the value that goes with
    // MENU_CMD_CLOSED.
    CloseWith(commandId, MENU_CMD_CLOSED, commandId);
    return true;
}
