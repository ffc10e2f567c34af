// The text-field boxes' shared behaviour (see TextFieldBox.h).
#include "game/screens/TextFieldBox.h"

#include "game/shell/BoxParams.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
constexpr size_t kClipboardChars = 255;
constexpr DWORD kUnfocusedColour = 0x808080;
}  // namespace

void CTextFieldBox::Configure(int frame, int button1, int button2, int enterCommand, int escapeCommand)
{
    SetFrame(kFrameSet, frame);
    m_nButtons[0] = button1;
    m_nButtons[1] = button2;
    m_nEnterCommand = enterCommand;
    m_nEscapeCommand = escapeCommand;
    m_nFieldCount = 0;
    m_nFocus = 0;
}

CBoxTextField& CTextFieldBox::AddField(size_t capacity, size_t limit, const RECT& rect, bool upperCase)
{
    CBoxTextField& field = m_aFields[m_nFieldCount < kMaxFields ? m_nFieldCount++ : kMaxFields - 1];
    field.Init(capacity, limit, rect, upperCase);
    return field;
}

bool CTextFieldBox::Start(int id, DWORD p1, DWORD p2, DWORD p3)
{
    const int enter = m_nEnterCommand, escape = m_nEscapeCommand;
    const bool started = InitBox(id, p1, p2, p3);
    // The framework's buttons would claim Enter and Esc for OK and Cancel.
    m_nEnterCommand = enter;
    m_nEscapeCommand = escape;
    return started;
}

bool CTextFieldBox::CreateControls()
{
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(m_nButtons[0]);
    g_BoxParams.m_nButton[1] = GetBoxButtonIndex(m_nButtons[1]);
    return CMessageBoxState::CreateControls();
}

bool CTextFieldBox::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    DrawFields();
    return DrawControls(redraw);
}

void CTextFieldBox::DrawFields()
{
    for (int i = 0; i < m_nFieldCount; ++i)
        m_aFields[i].Draw(m_Layer, m_nFrameLeft, m_nFrameTop, i == m_nFocus ? 0xFFFFFF : kUnfocusedColour);
}

void CTextFieldBox::RedrawFields()
{
    DrawFields();
    Present();
}

bool CTextFieldBox::Update()
{
    UpdateControls();
    if (m_nFieldCount > 0 && m_aFields[m_nFocus].Blink(g_nGameTime))
        RedrawFields();
    return true;
}

bool CTextFieldBox::OnChar(WPARAM charCode, LPARAM)
{
    if (m_nFieldCount > 0 && m_aFields[m_nFocus].OnChar(static_cast<unsigned>(charCode)))
        RedrawFields();
    return true;
}

bool CTextFieldBox::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    int command = 0;
    if (virtualKey == VK_RETURN)
        command = m_nEnterCommand;
    else if (virtualKey == VK_ESCAPE)
        command = m_nEscapeCommand;
    if (command != 0)
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(command), g_BoxParams.m_nContext);
    return true;
}

void CTextFieldBox::Paste(size_t maxChars)
{
    char text[kClipboardChars + 1];
    if (m_nFieldCount == 0 || !GetClipboardText(text, sizeof text) || !*text)
        return;
    m_aFields[m_nFocus].SetText(text, maxChars);
    m_aFields[m_nFocus].RemoveCaret(g_nGameTime);
    RedrawFields();
}

void CTextFieldBox::RemoveCarets()
{
    for (int i = 0; i < m_nFieldCount; ++i)
        m_aFields[i].RemoveCaret(g_nGameTime);
}
