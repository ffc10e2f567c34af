// The small boxes' buttons and keys (see SmallBox.h).
#include "game/screens/SmallBox.h"

#include "game/shell/BoxParams.h"
#include "game/shell/GameGlobals.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

// Stores a box's frame, buttons and key commands, then feeds them to the shared message box as it
// opens. ConfigureBox has to run before Start, which only carries the stored key commands across
// InitBox, and CreateControls turns the stored button commands into box table indexes.
void CSmallBox::ConfigureBox(int frame, int button1, int button2, int enterCommand, int escapeCommand,
                             bool spaceEnters)
{
    SetFrame(kFrameSet, frame);
    m_nButtons[0] = button1;
    m_nButtons[1] = button2;
    m_nEnterCommand = enterCommand;
    m_nEscapeCommand = escapeCommand;
    m_bSpaceEnters = spaceEnters;
}

bool CSmallBox::Start(int id, DWORD p1, DWORD p2, DWORD p3)
{
    const int enter = m_nEnterCommand, escape = m_nEscapeCommand;
    const bool started = InitBox(id, p1, p2, p3);
    m_nEnterCommand = enter;
    m_nEscapeCommand = escape;
    return started;
}

bool CSmallBox::CreateControls()
{
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(m_nButtons[0]);
    g_BoxParams.m_nButton[1] = GetBoxButtonIndex(m_nButtons[1]);
    return CMessageBoxState::CreateControls();
}

bool CSmallBox::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    int command = 0;
    // Space shares Enter's command only where the box asked for it.
    if (virtualKey == VK_RETURN || (m_bSpaceEnters && virtualKey == VK_SPACE))
        command = m_nEnterCommand;
    else if (virtualKey == VK_ESCAPE)
        command = m_nEscapeCommand;
    // A command of 0 posts nothing, yet the key still returns true like every other.
    if (command != 0)
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(command), g_BoxParams.m_nContext);
    return true;
}
