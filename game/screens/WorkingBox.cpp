// The working boxes' spinner, Cancel button and keys (see WorkingBox.h).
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
constexpr const char* kSpinnerSet = "GAME_WORKING_ANIMATION";
constexpr uint64_t kSpinnerStepMs = 150;
constexpr int kSpinnerX = 400, kSpinnerY = 309;
constexpr const char* kCancelButtonSet = "GAME_BUTTONS_CANCEL";
// The Cancel button's row: 6 pixels below the standard one, 30 above the frame's edge.
constexpr int kCancelBelowRow = 6;
constexpr int kRowFromBottom = 30;
}  // namespace

void CWorkingSpinner::Draw(CSpriteLayer& layer, uint64_t nowMs)
{
    if (nowMs - m_nTime < kSpinnerStepMs)
        return;
    m_nTime = nowMs;
    m_nFrame = m_nFrame % kFrames + 1;
    layer.DrawFrameCentered(kSpinnerX, kSpinnerY, kSpinnerSet, m_nFrame);
}

void MakeWorkingCancelButton(CZubGuiMgr& controls, int left, int top, int width, int height)
{
    controls.Clear();
    controls.Init(g_hMainWnd, nullptr);
    auto* cancel = new CMessageBoxButton();
    const int y = top + height + kCancelBelowRow - kRowFromBottom;
    if (!cancel->InitByName(1, left + width / 2, y, CMD_BOX_CANCEL, &g_EngineCore, kCancelButtonSet, 0,
                            GUI_CAN_HOVER) ||
        !controls.AddControl(cancel, true))
        delete cancel;
}

bool CWorkingBox::StartWorking(int id, DWORD p1, DWORD p2, DWORD p3)
{
    g_BoxParams.m_szHeader[0] = g_BoxParams.m_szBody[0] = '\0';
    m_Spinner.Reset();
    SetFrame(kWorkingFrameSet, 1);
    return InitBox(id, p1, p2, p3);
}

bool CWorkingBox::CreateControls()
{
    for (int& slot : g_BoxParams.m_nButton)
        slot = 0;
    if (!IsWorking()) {
        g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_OK);
        return CMessageBoxState::CreateControls();
    }
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_CANCEL);
    MakeWorkingCancelButton(m_Controls, m_nFrameLeft, m_nFrameTop, m_nFrameWidth, m_nFrameHeight);
    m_bControlsMade = true;
    return true;
}

bool CWorkingBox::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (virtualKey == VK_ESCAPE)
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
    DrawControls(true);
    g_StateMgr.PopState();
}
