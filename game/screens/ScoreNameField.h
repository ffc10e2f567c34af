// The name field of the score-name box: the typed name and its blinking
// caret, kept so that the name and the caret always fit the field.
#pragma once
#include <string>

class CScoreNameField {
public:
    // The field holds the name, the caret and the end mark.
    static constexpr size_t kFieldSize = 32;
    static constexpr size_t kMaxLetters = kFieldSize - 2;
    static constexpr char kCaret = '_';

    // The name (cut to kMaxLetters, only printable characters kept) with
    // the caret shown.
    void Reset(const char* sName);
    // One typed character: Backspace (8) or 32..126; false when nothing changed.
    bool Type(unsigned int nChar);
    // Pasted text: its printable characters go in until the field is full;
    // false when nothing changed.
    bool Paste(const char* sText);
    void ToggleCaret() { m_bCaretShown = !m_bCaretShown; }
    void HideCaret() { m_bCaretShown = false; }
    bool IsCaretShown() const { return m_bCaretShown; }
    // The name without the caret.
    const std::string& GetName() const { return m_sName; }
    // What the field shows: the name, then the caret while it is shown.
    std::string GetShown() const { return m_bCaretShown ? m_sName + kCaret : m_sName; }

private:
    static bool IsPrintable(unsigned int nChar) { return nChar >= 32 && nChar <= 126; }
    bool Insert(char c);
    std::string m_sName;
    bool m_bCaretShown = true;
};
