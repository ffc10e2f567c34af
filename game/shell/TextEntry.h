// The model of a one-line text field with a blinking caret, for the boxes
// that ask for names, addresses and tickets: the owning box feeds it keys,
// calls Update once a frame and draws GetDisplayText when it is dirty. The
// blink runs on GetTickCount (platform/win32/Clock.h).
#pragma once
#include <cstddef>

#include "platform/win32/Win32Types.h"

class CTextEntry {
public:
    static constexpr size_t kTextBytes = 514;
    static constexpr int kMaxLength = 511;

    // Every field 0, both texts empty.
    void Clear();
    // maxLength is kept within the field's 511 characters.
    void Init(int id, int x, int y, int maxLength, DWORD blinkMs);

    // The text, followed by "_" while the caret is enabled and shown.
    const char* GetDisplayText();
    // False at the maximum length; the owner decides which characters pass.
    bool AddChar(char c);
    bool Backspace();
    // Replaces the text (cut to the maximum length); a selection goes.
    void SetText(const char* text);
    // A text the box offers (kept from before): set and selected, so that
    // the first character typed replaces it and Backspace clears it.
    void Offer(const char* text);
    bool IsSelected() const { return m_bSelected; }
    // Flips the caret once its blink time has come.
    void Update();
    // Shows the caret at once and restarts its blink period.
    void ShowCaret();

    void EnableCaret(bool on) { m_bCaretEnabled = on, m_bDirty = true; }
    bool IsCaretShown() const { return m_bCaretShown; }
    bool IsDirty() const { return m_bDirty; }
    void ClearDirty() { m_bDirty = false; }
    const char* GetText() const { return m_szText; }
    int GetLength() const { return m_nLength; }
    int GetId() const { return m_nId; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    int m_nId = 0;
    int m_nMaxLength = 0;
    DWORD m_nBlinkMs = 0;
    char m_szText[kTextBytes] = {};
    char m_szDisplay[kTextBytes] = {};
    int m_nLength = 0;
    DWORD m_nNextBlink = 0;
    bool m_bCaretShown = false;
    bool m_bCaretEnabled = false;
    bool m_bDirty = false;
    bool m_bSelected = false;
    int m_nX = 0;
    int m_nY = 0;
};
