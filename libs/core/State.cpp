// The base state's defaults.
#include "libs/core/State.h"

// An override calls this before it reads the parameters through the getters. The state manager
// deletes a state whose Init returns false without calling Enter.
bool CState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    m_nId = id;
    m_nP1 = p1;
    m_nP2 = p2;
    m_nP3 = p3;
    return true;
}

// Reset is virtual, so this reaches an override's Reset too.
void CState::Term() { Reset(); }

void CState::Reset()
{
    m_nId = kNoState;
    m_nP1 = m_nP2 = m_nP3 = 0;
}

// The state manager ignores what Enter, Leave, Pause and Resume return, so false from them stops
// no change.
bool CState::Enter(int) { return true; }
bool CState::Leave(int) { return true; }
bool CState::Update() { return true; }
bool CState::Pause(int) { return true; }
bool CState::Resume(int) { return true; }
bool CState::OnCommand(int, int, LPARAM) { return false; }
bool CState::Draw() { return false; }
bool CState::OnChar(WPARAM, LPARAM) { return false; }
bool CState::OnKeyDown(WPARAM, LPARAM) { return false; }
bool CState::OnMouseMove(WPARAM, int, int) { return false; }
bool CState::OnLButtonDown(WPARAM, int, int) { return false; }
bool CState::OnRButtonDown(WPARAM, int, int) { return false; }
bool CState::OnLButtonUp(WPARAM, int, int) { return false; }
bool CState::OnRButtonUp(WPARAM, int, int) { return false; }
