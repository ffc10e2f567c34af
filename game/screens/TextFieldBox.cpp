// The text-field boxes' shared behaviour (see TextFieldBox.h).
#include "game/screens/TextFieldBox.h"

#include "game/shell/BoxParams.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/GameGlobals.h"

namespace {
constexpr DWORD kUnfocusedColour = 0x808080;
}  // namespace

CBoxTextField& CTextFieldBox::AddField(size_t capacity, size_t limit, const RECT& rect, bool upperCase)
{
    CBoxTextField& field = m_aFields[m_nFieldCount < kMaxFields ? m_nFieldCount++ : kMaxFields - 1];
    field.Init(capacity, limit, rect, upperCase);
    return field;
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

void CTextFieldBox::Paste(size_t maxChars)
{
    if (m_nFieldCount == 0 || !m_aFields[m_nFocus].Paste(maxChars))
        return;
    m_aFields[m_nFocus].RemoveCaret(g_nGameTime);
    RedrawFields();
}

void CTextFieldBox::RemoveCarets()
{
    for (int i = 0; i < m_nFieldCount; ++i)
        m_aFields[i].RemoveCaret(g_nGameTime);
    // A fading box fades out from its picture, which should show the final texts.
    if (!g_pBoxStatic)
        return;
    // The layer draws on the box picture only while the box fades in, else on the work buffer.
    const bool fading = m_Layer.GetTarget() == g_pBoxStatic;
    m_Layer.SetTarget(g_pBoxStatic);
    DrawFields();
    m_Layer.SetTarget(fading ? g_pBoxStatic : nullptr);
}
