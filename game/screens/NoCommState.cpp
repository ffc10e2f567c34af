// The no-server box (see NoCommState.h).
#include "game/screens/NoCommState.h"

#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/Options.h"

// Sets up the no-server box with its check box and answers its commands: OK closes it, while the
// check box changes the world-records setting and leaves it open.
bool CNoCommState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kNoServerFrame, CMD_BOX_OK, 0, CMD_BOX_OK, CMD_BOX_OK, true);
    SetCheckBox(kNoServerCheck);
    return Start(id, p1, p2, p3);
}

bool CNoCommState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK:
        CloseWith(commandId, CMD_NOCOMM_CLOSED, CMD_BOX_OK);
        return true;
    case CMD_ALWAYS_CONNECTED_OFF:
    case CMD_ALWAYS_CONNECTED_ON:
        // The setting changes with the click and does not wait for OK.
        g_bDisableWorldRecords = commandId == CMD_ALWAYS_CONNECTED_ON;
        MarkSettingsChanged();
        return true;
    default:
        return false;
    }
}
