#include "game/shell/GameStateMgr.h"

#include "game/shell/MessageBoxState.h"
#include "game/shell/StateIds.h"

CGameStateMgr g_StateMgr;

bool CGameStateMgr::ChangeState(int id, DWORD p1, DWORD p2, DWORD p3)
{
    return CStateMgr::ChangeState(id, p1, p2, p3);
}

void CGameStateMgr::RegisterStateMaker(int id, StateMaker maker)
{
    if (IsStateId(id) && id < kMaxStateId)
        m_apMakers[id] = maker;
}

bool CGameStateMgr::HasStateMaker(int id) const
{
    return id == STATE_MESSAGEBOX || (id > 0 && id < kMaxStateId && m_apMakers[id]);
}

CState* CGameStateMgr::CreateState(int id)
{
    if (!IsStateId(id))
        return nullptr;
    if (id == STATE_MESSAGEBOX)
        return new CMessageBoxState();
    // A screen or box whose class is not registered is refused, so that a
    // command opening it leaves the player where they are rather than on a
    // blank screen.
    if (id < kMaxStateId && m_apMakers[id])
        return m_apMakers[id]();
    return nullptr;
}
