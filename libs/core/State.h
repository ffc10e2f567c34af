// The base of every screen and modal box: an id, three start parameters and
// the life-cycle and input operations that the state manager and the game
// manager call. Base handlers handle nothing; life-cycle steps succeed.
#pragma once
#include "platform/win32/Win32Types.h"

class CState {
public:
    static constexpr int kNoState = -1;

    CState() = default;
    virtual ~CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;

    // Keeps the id and parameters.
    virtual bool Init(int id, DWORD p1, DWORD p2, DWORD p3);
    // Reset by default.
    virtual void Term();
    // Id -1, parameters 0.
    virtual void Reset();
    // Becomes current; otherId is the state it replaced or the modal state
    // just closed (-1: none, and for a newly pushed modal state).
    virtual bool Enter(int otherId);
    // Stops being current; otherId is the state that follows.
    virtual bool Leave(int otherId);
    virtual bool Update();
    virtual bool Pause(int modalId);
    virtual bool Resume(int modalId);
    virtual bool OnCommand(int notifyCode, int commandId, LPARAM lParam);
    // True when the state drew the screen itself on WM_PAINT.
    virtual bool Draw();
    virtual bool OnChar(WPARAM charCode, LPARAM flags);
    virtual bool OnKeyDown(WPARAM virtualKey, LPARAM flags);
    virtual bool OnMouseMove(WPARAM keys, int x, int y);
    virtual bool OnLButtonDown(WPARAM keys, int x, int y);
    virtual bool OnRButtonDown(WPARAM keys, int x, int y);
    virtual bool OnLButtonUp(WPARAM keys, int x, int y);
    virtual bool OnRButtonUp(WPARAM keys, int x, int y);

    int GetId() const { return m_nId; }
    DWORD GetP1() const { return m_nP1; }
    DWORD GetP2() const { return m_nP2; }
    DWORD GetP3() const { return m_nP3; }

private:
    int m_nId = kNoState;
    DWORD m_nP1 = 0;
    DWORD m_nP2 = 0;
    DWORD m_nP3 = 0;
};
