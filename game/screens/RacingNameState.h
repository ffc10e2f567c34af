// The racing-name box (state RACINGNAME), shown before every letter race:
// OK keeps the name (an emptied one becomes the default racing name), sets
// the racing mode and posts 43122; Cancel changes nothing and starts no race.
// A name the racing table would drop keeps OK grey and says why.
#pragma once
#include "game/screens/TextFieldBox.h"

class CRacingNameState : public CTextFieldBox {
public:
    static constexpr size_t kNameChars = 19;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;
    bool CreateControls() override;
    bool IsNameRefused() const;

protected:
    void DrawFields() override;

private:
    void EnableOkForName();
};

bool ShowRacingName(bool dim);
