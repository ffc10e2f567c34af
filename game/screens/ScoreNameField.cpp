// The score-name box's name field.
#include "game/screens/ScoreNameField.h"

// Edits a name at its end only. Reset, Type and Paste all add through Insert, which keeps the
// printable and length rules in one place.
void CScoreNameField::Reset(const char* sName)
{
    m_sName.clear();
    m_bCaretShown = true;
    for (const char* p = sName ? sName : ""; *p; ++p)
        Insert(*p);
}

bool CScoreNameField::Insert(char c)
{
    if (!IsPrintable(static_cast<unsigned char>(c)) || m_sName.size() >= kMaxLetters)
        return false;
    m_sName += c;
    return true;
}

bool CScoreNameField::Type(unsigned int nChar)
{
    if (nChar == 8) {
        if (m_sName.empty())
            return false;
        m_sName.pop_back();
        return true;
    }
    // The full value is tested before the cast: 321 would narrow to 65 and go in as 'A'.
    return IsPrintable(nChar) && Insert(static_cast<char>(nChar));
}

bool CScoreNameField::Paste(const char* sText)
{
    bool changed = false;
    for (const char* p = sText ? sText : ""; *p && m_sName.size() < kMaxLetters; ++p)
        changed |= Insert(*p);
    return changed;
}
