// The check-box boxes' shared behaviour (see CheckBoxBox.h).
#include "game/screens/CheckBoxBox.h"

#include "game/shell/BoxControls.h"
#include "game/shell/BoxParams.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/EngineCore.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
constexpr const char* kCheckBoxSet = "GAME_CHECKBOXES";
constexpr int kCheckBoxId = 2;
}  // namespace

void CCheckBoxBox::Configure(int frame, int button1, int button2, int raise, const CCheckBoxPlace& check,
                             int enterCommand, int escapeCommand, bool spaceEnters)
{
    SetFrame(kFrameSet, frame);
    m_nButtons[0] = button1;
    m_nButtons[1] = button2;
    m_nRaise = raise;
    m_Check = check;
    m_nEnterCommand = enterCommand;
    m_nEscapeCommand = escapeCommand;
    m_bSpaceEnters = spaceEnters;
}

bool CCheckBoxBox::Start(int id, DWORD p1, DWORD p2, DWORD p3)
{
    const int enter = m_nEnterCommand, escape = m_nEscapeCommand;
    const bool started = InitBox(id, p1, p2, p3);
    m_nEnterCommand = enter;
    m_nEscapeCommand = escape;
    return started;
}

bool CCheckBoxBox::CreateControls()
{
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(m_nButtons[0]);
    g_BoxParams.m_nButton[1] = GetBoxButtonIndex(m_nButtons[1]);
    // The buttons sit as if the frame were shorter, leaving room for the check box.
    m_nFrameHeight -= m_nRaise;
    CMessageBoxState::CreateControls();
    m_nFrameHeight += m_nRaise;
    auto* check = new CMessageBoxCheckBox();
    if (!check->InitByName(kCheckBoxId, m_nFrameLeft + m_Check.m_nCentreX, m_nFrameTop + m_Check.m_nCentreY,
                           m_Check.m_nOnCommand, m_Check.m_nOffCommand, &g_EngineCore, kCheckBoxSet, 0,
                           GUI_CAN_HOVER)) {
        delete check;
        return true;
    }
    check->SetRect(check->m_nLeft, check->m_nTop, check->m_nRight + m_Check.m_nWiden, check->m_nBottom, false);
    if (!m_Controls.AddControl(check, true))
        delete check;
    return true;
}

bool CCheckBoxBox::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    int command = 0;
    if (virtualKey == VK_RETURN || (m_bSpaceEnters && virtualKey == VK_SPACE))
        command = m_nEnterCommand;
    else if (virtualKey == VK_ESCAPE)
        command = m_nEscapeCommand;
    if (command != 0)
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(command), g_BoxParams.m_nContext);
    return true;
}
