#include "game/shell/GameStateMgr.h"

#include "game/shell/GameState.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/StateIds.h"

CGameStateMgr g_StateMgr;

bool CGameStateMgr::ChangeState(int id, DWORD p1, DWORD p2, DWORD p3)
{
    return CStateMgr::ChangeState(id, p1, p2, p3);
}

void CGameStateMgr::RegisterStateMaker(int id, StateMaker maker)
{
    if (id > 0 && id < kMaxStateId)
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
    if (id > 0 && id < kMaxStateId && m_apMakers[id])
        return m_apMakers[id]();
    // Each screen and box is the plain screen base until its own class is
    // built; it loads and shows its folder's resources like any screen.
    return new CGameState();
}
