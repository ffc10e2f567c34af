// The load box (see LoadState.h).
#include "game/screens/LoadState.h"

#include "game/screens/BoxCommands.h"
#include "game/screens/SelectState.h"
#include "game/shell/BoxControls.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Globals.h"
#include "game/shell/SavedGame.h"
#include "game/shell/StateIds.h"

namespace {
// Offers to resume the saved game of one of two modes, driven by a table that pairs each mode with
// its command, row and image set. Init reads the saved mode, which then decides the Enter command,
// the disabled button and the load command that OnCommand acts on. Choosing it closes the box and
// passes on a load command with the mode.
struct CLoadButton {
    int mode;
    int command;
    int y;
    const char* imageSet;
};

constexpr CLoadButton kButtons[] = {
    {GM_MAIN, CMD_SELECT_MAIN, CLoadState::kMainRowY, "LOAD_BUTTONS_TAVELORE"},
    {GM_WORDDUEL, CMD_SELECT_DUEL, CLoadState::kDuelRowY, "LOAD_BUTTONS_WORDDUEL"},
};

const CLoadButton* FindButton(int command)
{
    for (const CLoadButton& button : kButtons)
        if (button.command == command)
            return &button;
    return nullptr;
}
}  // namespace

bool ShowLoadBox(bool dim)
{
    return OpenSmallBox(STATE_LOAD, dim);
}

bool IsLoadBoxChoice(int command)
{
    return FindButton(command) != nullptr;
}

bool CLoadState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    SetFrame(kFrameSet, kFrame);
    m_nSavedMode = GetSavedGameMode();
    // Stays 0 when the saved mode matches no row of the table, so Enter gets no load command.
    m_nEnterCommand = 0;
    for (const CLoadButton& button : kButtons)
        if (button.mode == m_nSavedMode)
            m_nEnterCommand = button.command;
    m_nEscapeCommand = CMD_BOX_CANCEL;
    return InitBox(id, p1, p2, p3);
}

bool CLoadState::CreateControls()
{
    // With no first button in the shared box parameters, no controls are made and m_bControlsMade
    // is left alone, yet the call succeeds.
    if (g_BoxParams.m_nButton[0] == 0)
        return true;
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    const int centre = m_nFrameLeft + m_nFrameWidth / 2;
    for (const CLoadButton& button : kButtons) {
        CMessageBoxButton* made = AddButton(1, centre, button.y, button.command, button.imageSet);
        if (made && button.mode != m_nSavedMode)
            made->SetState(GUI_DISABLED | GUI_DIRTY);
    }
    m_bControlsMade = true;
    return true;
}

bool CLoadState::DrawBox(bool redraw)
{
    return DrawFrame(redraw) && DrawControls(redraw);
}

bool CLoadState::OnCommand(int, int commandId, LPARAM)
{
    if (commandId == CMD_BOX_CANCEL) {
        Close(commandId);
        return true;
    }
    const CLoadButton* button = FindButton(commandId);
    if (!button)
        return false;
    // Only the mode that was saved can be resumed: the load would otherwise
    // start the other one.
    if (button->mode != m_nSavedMode)
        return true;
    // Set before the box closes, so the mode is already right when the load command is handled.
    g_nGameMode = button->mode;
    CloseWith(commandId, CMD_LOAD_GAME, button->mode);
    return true;
}
