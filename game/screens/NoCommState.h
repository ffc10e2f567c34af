// The no-server box (state NOCOMM): tells the player the game's servers did
// not answer; its check box switches the world records off
// (DisableWorldRecords). OK posts 42166. Nothing opens it yet; the state
// factory can make it.
#pragma once
#include "game/screens/BoxCommands.h"
#include "game/screens/CheckBoxBox.h"

// Its pictures, which the score box's failure shows too: the one that says
// the score just entered is kept in the local table, and the one for a
// failure with no score on its way (the boards only were asked for).
inline constexpr int kNoServerScoreKeptFrame = 12, kNoServerFrame = 13;
// The check box on both pictures' label "Switch world records off".
inline constexpr CCheckBoxPlace kNoServerCheck{81, 232, 200, CMD_ALWAYS_CONNECTED_OFF, CMD_ALWAYS_CONNECTED_ON};

class CNoCommState : public CCheckBoxBox {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};
