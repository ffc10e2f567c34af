// The screen state machine: one current state and at most one paused state
// under a modal state, states made by id through a factory, and a fixed order
// of life-cycle calls. Owns both states.
#pragma once
#include "libs/core/State.h"

using StateFactory = CState* (*)(int id, DWORD p1, DWORD p2, DWORD p3);

class CStateMgr {
public:
    CStateMgr() = default;
    virtual ~CStateMgr();
    CStateMgr(const CStateMgr&) = delete;
    CStateMgr& operator=(const CStateMgr&) = delete;

    virtual bool Init(StateFactory factory);
    // Destroys the current, then the paused state; then Reset.
    virtual void Term();
    virtual void Reset();
    // Old: Leave(id), Term, delete; new: Init(id, p...), Enter(old id or -1).
    // A paused state stays paused. A new state whose Init fails is deleted
    // and the call fails with no current state.
    virtual bool ChangeState(int id, DWORD p1, DWORD p2, DWORD p3);
    // Current: Pause(id), kept as the paused state; new: Init, Enter(-1).
    // Refused while a state is paused. A new state whose Init fails is
    // deleted and the old one is resumed and stays current.
    virtual bool PushState(int id, DWORD p1, DWORD p2, DWORD p3);
    // Modal: Leave(paused id), Term, delete; paused: Resume(modal id),
    // Enter(modal id).
    virtual bool PopState();
    virtual CState* CreateState(int id);
    // Forgets the state if it is the current or paused one, then Term, delete.
    virtual void DestroyState(CState* state);

    CState* GetCurrentState() const { return m_pCurrent; }
    CState* GetPausedState() const { return m_pPaused; }
    int GetPreviousStateId() const { return m_nPreviousId; }

private:
    StateFactory m_pFactory = nullptr;
    CState* m_pCurrent = nullptr;
    CState* m_pPaused = nullptr;
    int m_nPreviousId = CState::kNoState;
};
