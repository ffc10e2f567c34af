// The no-connection box (see NoNetState.h).
#include "game/screens/NoNetState.h"

#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"

namespace {
// Asks whether to go on without a confirmed connection. Init sets up the two answers and the check
// box; OnCommand closes the box on an answer, while a click on the check box changes its setting
// and leaves the box open.
constexpr int kFrame = 10;
constexpr CCheckBoxPlace kCheck{45, 177, 290, CMD_ALWAYS_CONNECTED_OFF, CMD_ALWAYS_CONNECTED_ON};
}  // namespace

bool ShowNoNet(bool dim)
{
    return OpenSmallBox(STATE_NONET, dim);
}

bool CNoNetState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kFrame, CMD_BOX_YES, CMD_BOX_NO, CMD_BOX_YES, CMD_BOX_NO);
    SetCheckBox(kCheck);
    return Start(id, p1, p2, p3);
}

bool CNoNetState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_YES:
    case CMD_BOX_NO:
        // Yes and No close alike; the command passed along tells the receiver which it was.
        CloseWith(commandId, CMD_NONET_ANSWER, commandId);
        return true;
    case CMD_ALWAYS_CONNECTED_OFF:
    case CMD_ALWAYS_CONNECTED_ON:
        g_bAlwaysConnected = commandId == CMD_ALWAYS_CONNECTED_ON;
        MarkSettingsChanged();
        return true;
    default:
        return false;
    }
}
