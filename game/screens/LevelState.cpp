// The start-level box.
#include "game/screens/LevelState.h"

#include <algorithm>
#include <cstdio>

#include "game/play/PlayGlobals.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "platform/win32/Messages.h"

namespace {
// Lays out ten image buttons in two rows of five and turns the pressed one into a start level and
// a posted new-game command. The button id ties it together: the level, the image set name and the
// command all come from it. The limit of the current game mode decides which buttons are disabled
// when the controls are made.
constexpr int kButtonsPerRow = 5;
constexpr int kAlwaysOffered = 20;
}  // namespace

int GetLevelForButton(int id)
{
    if (id <= kFirstLevelButton || id > kLastLevelButton)
        return 1;
    // Each id after the first adds ten levels: 43133 gives 2 * 10 = 20 and 43140 gives 90. The
    // first id is caught above, as the formula would give it level 0.
    return (id - kFirstLevelButton) * 10;
}

int GetStartLevelLimit(int mode)
{
    if (mode != GM_MAIN && mode != GM_WORDDUEL)
        return kAlwaysOffered;
    // A stored maximum of 35 gives 35, so the buttons up to 30 work; a stored 5 still gives 20.
    return std::max(kAlwaysOffered, g_nMaxLevel[mode]);
}

bool ShowLevel(bool dim)
{
    if (g_StateMgr.GetPausedState())
        return false;
    g_BoxParams.m_bDim = dim;
    return g_StateMgr.PushState(STATE_LEVEL, 0, 0, 0);
}

bool CLevelState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    // The frame is the box's own, from its folder; nothing is written on it.
    m_szFrameSet = "LEVEL_DIALOG";
    m_nFrame = 1;
    g_BoxParams.m_bUseHeader = false;
    m_nEnterCommand = m_nEscapeCommand = 0;
    return InitBox(id, p1, p2, p3);
}

bool CLevelState::DrawBox(bool redraw)
{
    return DrawFrame(redraw) && DrawControls(redraw);
}

bool CLevelState::CreateControls()
{
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    const int limit = GetStartLevelLimit(g_nGameMode);
    const int left = m_nFrameLeft + kFirstX;
    int x = left;
    int y = m_nFrameTop + kFirstY;
    for (int id = kFirstLevelButton; id <= kLastLevelButton; ++id) {
        const int level = GetLevelForButton(id);
        char set[32];
        std::snprintf(set, sizeof set, "LEVEL_BUTTONS_LEVEL%02i", level);
        auto* button = new CMessageBoxButton();
        if (button->InitByName(static_cast<uint32_t>(id), x, y, static_cast<uint32_t>(id), &g_EngineCore, set, 0,
                               GUI_CAN_HOVER) &&
            m_Controls.AddControl(button, true)) {
            if (id > kFirstLevelButton && level > limit)
                button->SetState(GUI_DISABLED | GUI_DIRTY);
        } else {
            // A button that was not taken into the controls is freed here. The position still
            // advances below, so the others keep their places.
            delete button;
        }
        x += kButtonPitch;
        // The fifth id, 43135, gives 5 % 5 == 0, so the next button starts a new row.
        if ((id - kFirstLevelButton + 1) % kButtonsPerRow == 0) {
            x = left;
            y += kButtonPitch;
        }
    }
    m_bControlsMade = true;
    return true;
}

bool CLevelState::OnCommand(int, int commandId, LPARAM)
{
    if (commandId < kFirstLevelButton || commandId > kLastLevelButton)
        return false;
    Update();
    // The box is gone after the pop: nothing of it is touched afterwards.
    g_StateMgr.PopState();
    // Set before the command is posted, so the level is in place when the new game starts.
    g_nStartLevel = GetLevelForButton(commandId);
    PostMessageA(g_hMainWnd, WM_COMMAND, CMD_NEW_GAME, 0);
    return true;
}

bool CLevelState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (virtualKey != VK_ESCAPE && virtualKey != VK_BACK)
        return false;
    g_StateMgr.PopState();
    return true;
}
