// The no-server box (state NOCOMM): tells the player the game's servers did
// not answer; its check box switches the world records off
// (DisableWorldRecords). OK posts 42166. Nothing opens it yet; the state
// factory can make it.
#pragma once
#include "game/screens/CheckBoxBox.h"

class CNoCommState : public CCheckBoxBox {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};
