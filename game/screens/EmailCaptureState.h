// The e-mail box (state EMAILCAPTURE): the player may leave an address for
// news of the game. A valid address is kept in the setting Email; an invalid
// one empties the field and keeps the box open. Closing posts 42085 with the
// pressed button (42103 submit or 42102 no thanks).
#pragma once
#include "game/screens/TextFieldBox.h"

class CEmailCaptureState : public CTextFieldBox {
public:
    static constexpr size_t kAddressChars = 79;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};

bool ShowEmailCapture(bool dim);
