// The working boxes' frame, Cancel button and keys (see WorkingBox.h).
#include "game/screens/WorkingBox.h"

#include "game/shell/BoxControls.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/SpriteLayer.h"
#include "libs/core/EngineCore.h"
#include "libs/core/SystemTime.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
// Runs a box through two phases told apart by IsWorking(). StartWorking empties the texts,
// restarts the spinner and opens the box; CreateControls then gives it a Cancel button while it
// works, or hands over to the message box's own controls with an OK once it does not. The Esc key
// closes nothing itself but posts the command that the current phase's button would send.
constexpr const char* kCancelButtonSet = "GAME_BUTTONS_CANCEL";
// The Cancel button sits 6 pixels under the standard button row.
constexpr int kCancelRowFromBottom = 30;
}  // namespace

bool CWorkingBox::StartWorking(int id, DWORD p1, DWORD p2, DWORD p3)
{
    g_BoxParams.m_szHeader[0] = g_BoxParams.m_szBody[0] = '\0';
    m_Spinner.Reset();
    SetFrame(kWorkingFrameSet, 1);
    return InitBox(id, p1, p2, p3);
}

bool CWorkingBox::CreateControls()
{
    // Slots left by an earlier box would otherwise still count in HasButtonFor and reach the base
    // class's controls.
    for (int& slot : g_BoxParams.m_nButton)
        slot = 0;
    if (!IsWorking()) {
        g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_OK);
        return CMessageBoxState::CreateControls();
    }
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_CANCEL);
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    // The centre is measured from the frame's bottom edge: a frame at top 100 with height 300 puts
    // it at y = 370.
    AddButton(1, m_nFrameLeft + m_nFrameWidth / 2, m_nFrameTop + m_nFrameHeight - kCancelRowFromBottom,
              CMD_BOX_CANCEL, kCancelButtonSet);
    m_bControlsMade = true;
    return true;
}

bool CWorkingBox::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (virtualKey == VK_ESCAPE && !IsClosing())
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(IsWorking() ? CMD_BOX_CANCEL : CMD_BOX_OK),
                     g_BoxParams.m_nContext);
    return true;
}

void CWorkingBox::DrawSpinner()
{
    m_Spinner.Draw(m_Layer, GetTimeMs());
}

void CWorkingBox::CloseNow()
{
    // Has to precede the pop, as the controls may not be touched once the box is gone.
    DrawControls(true);
    g_StateMgr.PopState();
}
