// The base of the small boxes that ask for a line of text (claim ticket,
// dictionary word, e-mail address, racing name): one or two caret fields in
// the box frame, the focused one taking typed characters, backspace and
// Ctrl+V pastes, and two buttons. Enter and Esc post the box's own commands
// with the box context. Depends on the shell's message box and BoxTextField.
#pragma once
#include "game/screens/BoxTextField.h"
#include "game/shell/MessageBoxState.h"

class CTextFieldBox : public CMessageBoxState {
public:
    static constexpr int kMaxFields = 2;

    bool Update() override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;

    CBoxTextField& GetField(int index) { return m_aFields[index]; }
    int GetFocus() const { return m_nFocus; }

protected:
    // Frame, buttons left to right, and the commands of Enter and Esc; the
    // fields are set up before Start, which opens the box.
    void Configure(int frame, int button1, int button2, int enterCommand, int escapeCommand);
    CBoxTextField& AddField(size_t capacity, size_t limit, const RECT& rect, bool upperCase);
    bool Start(int id, DWORD p1, DWORD p2, DWORD p3);
    // The clipboard's text (up to 255 characters) cut to maxChars replaces
    // the focused field's text.
    void Paste(size_t maxChars);
    // Every caret off, before the texts are used.
    void RemoveCarets();
    void RedrawFields();
    // The focused field is drawn white, the others grey.
    virtual void DrawFields();

    CBoxTextField m_aFields[kMaxFields];
    int m_nFieldCount = 0;
    int m_nFocus = 0;

private:
    int m_nButtons[2] = {};
};
