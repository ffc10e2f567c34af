// The quick-quit box (see QuitBox.h).
#include "game/play/QuitBox.h"

#include <cstdio>

#include "game/play/PlayCommands.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/StateIds.h"
#include "libs/rez/ZubInfo.h"
#include "game/shell/Globals.h"

namespace {
// Asks how to leave a running game and offers three answers. ShowQuitBox fills the shared
// g_BoxParams and pushes the quit state, whose Init sets the frame and the keys. CreateControls
// lays out the three buttons, and OnCommand closes the box with the answer.
constexpr const char* kHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";
constexpr const char* kBodyKey = "ZUS_MSG_QUICKQUITCONFIRMATION";
constexpr int kMaxBody = 1022;
}  // namespace

bool ShowQuitBox(bool dim)
{
    // The parameters are shared between boxes, so they must not be overwritten while one is up.
    if (IsBoxUp())
        return false;
    g_BoxParams.m_bDim = dim;
    g_BoxParams.m_bUseHeader = true;
    std::snprintf(g_BoxParams.m_szHeader, sizeof g_BoxParams.m_szHeader, "%s", kHeader);
    GetText(kBodyKey, g_BoxParams.m_szBody, kMaxBody + 1, "");
    // Yes and No in the button slots, so that the Y and N keys answer too.
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_YES);
    g_BoxParams.m_nButton[1] = GetBoxButtonIndex(CMD_BOX_NO);
    return g_StateMgr.PushState(STATE_QUIT, 0, 0, 0);
}

bool CQuitState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    SetFrame(kFrameSet, kFrame);
    // Enter answers Yes, which ends the game; Escape answers No.
    m_nEnterCommand = CMD_BOX_YES;
    m_nEscapeCommand = CMD_BOX_NO;
    return InitBox(id, p1, p2, p3);
}

bool CQuitState::CreateControls()
{
    // Without a first button no row is made, and that still counts as success.
    if (g_BoxParams.m_nButton[0] == 0)
        return true;
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    // With a frame at 100 and 440 wide, the centre is 320 and the buttons stand at 200, 324 and
    // 444.
    const int centre = m_nFrameLeft + m_nFrameWidth / 2;
    const int y = m_nFrameTop + m_nFrameHeight - kRowFromBottom;
    // Yes ends the game unsaved.
    AddButton(2, centre + kYesFromCentre, y, CMD_BOX_YES, GetBoxButtonImageSet(kDestructiveYesRow));
    AddButton(1, centre + kSaveFromCentre, y, BOX_BUTTON_QUIT_AND_SAVE, "GAME_BUTTONS_QUITSAVEGAME");
    AddButton(2, centre + kNoFromCentre, y, CMD_BOX_NO, "GAME_BUTTONS_NO");
    m_bControlsMade = true;
    return true;
}

bool CQuitState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_YES:
        CloseWith(commandId, CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
        return true;
    case BOX_BUTTON_QUIT_AND_SAVE:
        CloseWith(commandId, CMD_BOX_CLOSED, BOX_CONTEXT_SAVE_CONFIRM);
        return true;
    case CMD_BOX_NO:
        // No closes without a context, so nothing is left to confirm.
        Close(commandId);
        return true;
    default:
        return false;
    }
}
