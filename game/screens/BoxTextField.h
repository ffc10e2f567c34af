// The one-line text field of the small boxes (claim ticket, dictionary word,
// e-mail address, racing name, score name, pack name, picture path): a text
// in the game's code page with a trailing caret '_' that blinks
// on the game clock, typed characters, backspace and pastes, drawn black with
// white text in its rectangle, and a pre-filled text that can be selected so
// that typing replaces it. Text and caret always stay inside the field's
// capacity. Depends on the shell's text box and the sound cues.
#pragma once
#include <cstddef>
#include <string>

#include "platform/win32/Win32Types.h"

class CDirSurf;
class CSpriteLayer;
class CTextBox;

class CBoxTextField {
public:
    static constexpr DWORD kBlinkMs = 250;
    static constexpr size_t kMaxCapacity = 500;  // a picture path and its caret

    // capacity: the characters the field holds (caret included), at most
    // kMaxCapacity; limit: a printable character is taken only while the
    // length, counting a shown caret, is below it (never above capacity).
    // rect is relative to the box frame's top left corner.
    void Init(size_t capacity, size_t limit, const RECT& rect, bool upperCase);
    // At most this many characters besides the caret, whether it shows or not.
    void LimitLetters(size_t letters) { m_nMaxLetters = letters; }

    // The text without a caret.
    std::string GetText() const;
    // The text with the caret while it shows.
    const char* GetDisplayText() const { return m_szBuffer; }
    bool IsCaretShown() const { return m_bCaretShown; }

    // Replaces the text with the characters the field shows (see
    // game/shell/PlayerText.h), cut to maxChars and to the capacity; the
    // caret and a selection go, and the refusal's notice shows when a letter
    // was left out.
    void SetText(const char* text, size_t maxChars);
    // The whole text selected (none when empty): drawn highlighted until the
    // next change, and the first character typed replaces it, Backspace
    // clears it.
    void SelectAll();
    // A text the box offers (a name kept from before): set and selected, so
    // that the player keeps it with Enter or types a new one over it.
    void Offer(const char* text, size_t maxChars);
    bool IsSelected() const { return m_bSelected; }
    void ShowCaret(DWORD now);
    // Takes the caret off before the text is used, restarting its time.
    void RemoveCaret(DWORD now);
    // Flips the caret once 250 ms have passed; true when it changed.
    bool Blink(DWORD now);
    // Backspace (8) or a character the field shows; true when the text
    // changed (the key click then plays) or a notice came or went. A letter
    // it cannot show (see game/shell/PlayerText.h) is refused with the bad
    // click and a notice in the field until the text next changes.
    bool OnChar(unsigned code);
    bool IsRefusalShown() const { return m_bRefused; }
    // The clipboard's text (up to 255 characters) in place of the text, as
    // SetText takes it, a letter left out refused with the notice; false
    // (nothing changed) when the clipboard holds no text.
    bool Paste(size_t maxChars);

    // A text longer than chars shows only its end, after "...", so that the
    // caret and the last characters typed stay in sight (0: from the start).
    void ShowTail(size_t chars) { m_nTailChars = chars; }
    // Fills the rectangle black and draws the text, white or in colour.
    void Draw(CSpriteLayer& layer, int frameLeft, int frameTop, DWORD colour = 0xFFFFFF) const;
    RECT ScreenRect(int frameLeft, int frameTop) const;

private:
    size_t Length() const;
    size_t Letters() const { return Length() - (m_bCaretShown ? 1 : 0); }
    void SetLength(size_t length);
    // Empties the text, keeping a shown caret.
    void ClearText();
    // The character before the caret removed; false when there is none.
    bool Backspace();
    // The character put before the caret; false when the field is full.
    bool Type(char c);
    // The letters' extent on the target, for the selection's highlight.
    RECT TextBounds(const CTextBox& text) const;
    void DrawRefusal(CDirSurf* target, const RECT& rect) const;

    char m_szBuffer[kMaxCapacity + 1] = {};
    size_t m_nCapacity = 0;
    size_t m_nLimit = 0;
    size_t m_nMaxLetters = kMaxCapacity;
    RECT m_Rect{0, 0, 0, 0};
    bool m_bUpperCase = false;
    size_t m_nTailChars = 0;
    bool m_bCaretShown = false;
    bool m_bSelected = false;
    bool m_bRefused = false;
    DWORD m_nCaretTime = 0;
};
