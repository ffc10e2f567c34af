// The base of the small boxes that ask for a line of text (claim ticket,
// dictionary word, e-mail address, racing name): one or two caret fields in
// the box frame, the focused one taking typed characters, backspace and
// Ctrl+V pastes, and two buttons. Depends on SmallBox and BoxTextField.
#pragma once
#include "game/screens/BoxTextField.h"
#include "game/screens/SmallBox.h"

class CTextFieldBox : public CSmallBox {
public:
    static constexpr int kMaxFields = 2;

    bool Update() override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;
    bool DrawBox(bool redraw) override;

    CBoxTextField& GetField(int index) { return m_aFields[index]; }
    int GetFocus() const { return m_nFocus; }

protected:
    // The fields are added after ConfigureBox and before Start.
    CBoxTextField& AddField(size_t capacity, size_t limit, const RECT& rect, bool upperCase);
    // The clipboard's text (up to 255 characters) cut to maxChars replaces
    // the focused field's text.
    void Paste(size_t maxChars);
    // Every caret off, before the texts are used; the fields go onto the box
    // picture too, so that a fade-out shows them as they were sent.
    void RemoveCarets();
    void RedrawFields();
    // The focused field is drawn white, the others grey.
    virtual void DrawFields();

    CBoxTextField m_aFields[kMaxFields];
    int m_nFieldCount = 0;
    int m_nFocus = 0;
};
