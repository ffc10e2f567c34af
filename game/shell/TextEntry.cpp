/*
 * Keeps the text, selection and caret of a one-line field and marks it dirty when what it shows
 * may have changed. Init comes first, since it sets the length limit that AddChar and SetText
 * obey. Edits go through SetText or end in ShowCaret, and these set the dirty flag, which stays
 * set until the owner clears it.
 */
#include "game/shell/TextEntry.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/Clock.h"

void CTextEntry::Clear()
{
    const CTextEntry empty;
    *this = empty;
}

void CTextEntry::Init(int id, int x, int y, int maxLength, DWORD blinkMs)
{
    // This also disables the caret, so EnableCaret has to be called after Init.
    Clear();
    m_nId = id;
    m_nX = x;
    m_nY = y;
    m_nMaxLength = std::clamp(maxLength, 0, kMaxLength);
    m_nBlinkMs = blinkMs;
    // The first blink is due at once.
    m_nNextBlink = GetTickCount();
    m_bDirty = true;
}

// With the caret showing, the result is built in m_szDisplay, which the next such call overwrites.
// The longest case needs 511 characters, the "_" and the terminator, 513 of the 514 bytes.
const char* CTextEntry::GetDisplayText()
{
    if (!m_bCaretEnabled || !m_bCaretShown)
        return m_szText;
    std::memcpy(m_szDisplay, m_szText, m_nLength);
    m_szDisplay[m_nLength] = '_';
    m_szDisplay[m_nLength + 1] = '\0';
    return m_szDisplay;
}

bool CTextEntry::AddChar(char c)
{
    if (c == '\0')
        return false;
    // The selection is emptied before the length check, so typing can replace an offered text that
    // fills the field.
    if (m_bSelected)
        SetText("");
    if (m_nLength >= m_nMaxLength)
        return false;
    m_szText[m_nLength++] = c;
    m_szText[m_nLength] = '\0';
    ShowCaret();
    return true;
}

bool CTextEntry::Backspace()
{
    if (m_nLength == 0)
        return false;
    if (m_bSelected) {
        SetText("");
        ShowCaret();
        return true;
    }
    m_szText[--m_nLength] = '\0';
    ShowCaret();
    return true;
}

void CTextEntry::SetText(const char* text)
{
    m_nLength = static_cast<int>(std::min<size_t>(text ? std::strlen(text) : 0, m_nMaxLength));
    if (m_nLength)
        std::memcpy(m_szText, text, m_nLength);
    m_szText[m_nLength] = '\0';
    m_bSelected = false;
    m_bDirty = true;
}

void CTextEntry::Offer(const char* text)
{
    SetText(text);
    // Must follow SetText, which clears the selection; an empty offer selects nothing.
    m_bSelected = m_nLength > 0;
}

void CTextEntry::Update()
{
    const DWORD now = GetTickCount();
    // Read as signed so that the clock's wrap does not stop the blink.
    if (static_cast<int32_t>(now - m_nNextBlink) < 0)
        return;
    m_bCaretShown = !m_bCaretShown;
    // Counted from now and not from the missed time, so a long frame causes one flip, not a burst.
    m_nNextBlink = now + m_nBlinkMs;
    m_bDirty = true;
}

void CTextEntry::ShowCaret()
{
    m_bCaretShown = true;
    m_nNextBlink = GetTickCount() + m_nBlinkMs;
    m_bDirty = true;
}
