// The game's state manager: the factory that makes each screen and box by
// its id, and the one entry through which every screen change passes.
#pragma once
#include "libs/core/StateMgr.h"

class CGameStateMgr : public CStateMgr {
public:
    bool ChangeState(int id, DWORD p1, DWORD p2, DWORD p3) override;
    // A new object of the id's class, or null for an id without a state.
    CState* CreateState(int id) override;
};

extern CGameStateMgr g_StateMgr;
