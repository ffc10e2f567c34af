// The share form (state SHARE), opened before a picture pack is shared: the
// sender's name and e-mail address and up to four recipients, six fields
// that Tab and clicks move between. Send keeps them for the submission and
// posts 44033; Cancel keeps nothing. Builds that skip the e-mail dialog show
// the form without fields, and Send keeps nothing. Depends on the small
// boxes and the shell's text entry.
#pragma once
#include "game/screens/SmallBox.h"
#include "game/screens/PackServer.h"
#include "game/shell/TextEntry.h"

enum EShareCommand { CMD_SHARE_SEND = 42120, CMD_SHARE_READY = 44033 };

class CShareState : public CSmallBox {
public:
    static constexpr int kFields = 6;
    // Every field fits the setting or recipient text it is kept in.
    static constexpr int kFieldChars = 61;
    static constexpr int kHitWidth = 332, kHitHeight = 32;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool DrawBox(bool redraw) override;

    // The focused field, null when none has the focus.
    CTextEntry* GetField();
    CTextEntry& GetField(int index) { return m_aFields[index]; }
    int GetFocus() const { return m_nFocus; }
    // The field that refused a letter it cannot show and says so, or -1;
    // until the field next changes or loses the focus.
    int GetRefusingField() const { return m_nRefusingField; }
    // Where field index sits on the screen.
    POINT GetFieldPlace(int index) const;

private:
    bool IsFormShown() const;
    void SetFocus(int index);
    void DrawField(int index);
    void DrawFields();
    void DrawPackName();
    void KeepTexts();

    CTextEntry m_aFields[kFields];
    int m_nFocus = 0;
    int m_nRefusingField = -1;
};

bool ShowShare(bool dim);
// A recipient kept by the last Send (index 0..3).
const char* GetShareRecipient(int index);
// The form's texts as the submission sends them.
void FillShareSubmission(SPackSubmission& submission);
