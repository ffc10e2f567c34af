// The no-connection box (state NONET), shown before a web link when the
// connection check failed: Yes opens the link all the same, No does not
// (42098 with the pressed button); its check box sets AlwaysConnected.
#pragma once
#include "game/screens/CheckBoxBox.h"

class CNoNetState : public CCheckBoxBox {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};

bool ShowNoNet(bool dim);
