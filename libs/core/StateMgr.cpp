// The state manager's call orders.
#include "libs/core/StateMgr.h"

// The qualified call names this class's own Term: overrides of a derived class are already out of
// reach during destruction.
CStateMgr::~CStateMgr() { CStateMgr::Term(); }

bool CStateMgr::Init(StateFactory factory)
{
    // A manager started again ends the states it still holds.
    CStateMgr::Term();
    // Set after Term, which clears the factory.
    m_pFactory = factory;
    return true;
}

void CStateMgr::Term()
{
    DestroyState(m_pCurrent);
    DestroyState(m_pPaused);
    Reset();
}

void CStateMgr::Reset()
{
    m_pFactory = nullptr;
    m_pCurrent = nullptr;
    m_pPaused = nullptr;
    m_nPreviousId = CState::kNoState;
}

CState* CStateMgr::CreateState(int id) { return m_pFactory ? m_pFactory(id, 0, 0, 0) : nullptr; }

void CStateMgr::DestroyState(CState* state)
{
    if (!state)
        return;
    // The pointers are dropped before Term runs, so code called from there no longer finds the
    // dying state through the getters.
    if (state == m_pCurrent)
        m_pCurrent = nullptr;
    if (state == m_pPaused)
        m_pPaused = nullptr;
    state->Term();
    delete state;
}

bool CStateMgr::ChangeState(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (id == CState::kNoState)
        return false;
    // Made before the old state is touched, so an id the factory does not know leaves the current
    // state running.
    CState* next = CreateState(id);
    if (!next)
        return false;
    int leavingId = CState::kNoState;
    if (CState* old = m_pCurrent) {
        leavingId = old->GetId();
        old->Leave(id);
        DestroyState(old);
    }
    // Set before Init, so the new state can already ask for the previous id there; GetCurrentState
    // still gives null at that point.
    m_nPreviousId = leavingId;
    if (!next->Init(id, p1, p2, p3)) {
        DestroyState(next);
        return false;
    }
    m_pCurrent = next;
    next->Enter(leavingId);
    return true;
}

bool CStateMgr::PushState(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (id == CState::kNoState || m_pPaused)
        return false;
    CState* modal = CreateState(id);
    if (!modal)
        return false;
    CState* below = m_pCurrent;
    // With nothing below, m_pPaused stays null: the new state is simply current, and PopState
    // refuses to close it.
    if (below) {
        m_pPaused = below;
        below->Pause(id);
    }
    if (!modal->Init(id, p1, p2, p3)) {
        DestroyState(modal);
        // The box never opened: the state below goes on as before.
        m_pPaused = nullptr;
        m_pCurrent = below;
        // Resume without Enter, because the state below was paused but never left.
        if (below)
            below->Resume(id);
        return false;
    }
    m_pCurrent = modal;
    modal->Enter(CState::kNoState);
    return true;
}

bool CStateMgr::PopState()
{
    if (!m_pPaused)
        return false;
    int closingId = CState::kNoState;
    // There may be no modal state here, after a ChangeState above the paused one failed in Init;
    // the closing id then stays -1.
    if (CState* modal = m_pCurrent) {
        closingId = modal->GetId();
        modal->Leave(m_pPaused->GetId());
        DestroyState(modal);
    }
    CState* resumed = m_pPaused;
    // Cleared before the calls below, since PushState refuses while a state is paused.
    m_pPaused = nullptr;
    m_pCurrent = resumed;
    resumed->Resume(closingId);
    resumed->Enter(closingId);
    return true;
}
