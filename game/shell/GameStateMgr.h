// The game's state manager: the factory that makes each screen and box by
// its id, and the one entry through which every screen change passes.
#pragma once
#include "libs/core/StateMgr.h"

class CGameStateMgr : public CStateMgr {
public:
    bool ChangeState(int id, DWORD p1, DWORD p2, DWORD p3) override;
    // A new object of the id's class; null for an id without a state or
    // whose class is not registered (the change or push is then refused).
    CState* CreateState(int id) override;

    // Screens built above the shell (the play screen) are made by a maker
    // that the game registers at start-up; null removes it. Ids outside the
    // table are ignored.
    using StateMaker = CState* (*)();
    void RegisterStateMaker(int id, StateMaker maker);
    // True when the id's screen or box has its own class: the front end
    // offers only what is built, never the plain base in its place.
    bool HasStateMaker(int id) const;

private:
    static constexpr int kMaxStateId = 64;
    StateMaker m_apMakers[kMaxStateId] = {};
};

extern CGameStateMgr g_StateMgr;
