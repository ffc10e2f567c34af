// The rules of the three game modes on the play screen: the main mode's
// completion, the word duel's blocker with its speed, catch-up and freeze,
// and the racing rounds against the opponents.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CSaveReader;
class CSaveWriter;

class CGameModeMgr {
public:
    static constexpr int kSaveSize = 20;
    static constexpr float kBaseDuelSpeed = 0.0075f;

    bool Init(int mode);
    void Update();
    void Draw();
    // The blocker's catch-up, run at every blocker step.
    void AdjustDuelSpeed();

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);

    int GetMode() const { return m_nMode; }
    bool IsDone() const { return m_bDone; }
    DWORD GetFreezeUntil() const { return m_nFreezeUntil; }
    void SetFreezeUntil(DWORD time) { m_nFreezeUntil = time; }
    float GetDuelSpeed() const { return m_fDuelSpeed; }
    float GetCatchUp() const { return m_fCatchUp; }

private:
    bool InitMain();
    bool InitDuel();
    bool InitRacing();
    void UpdateMain();
    void UpdateDuel();
    void UpdateRacing();

    int m_nMode = 0;
    float m_fDuelSpeed = kBaseDuelSpeed;
    float m_fCatchUp = 0.0f;
    DWORD m_nFreezeUntil = 0;
    bool m_bDone = false;
    DWORD m_nLastBlockerTick = 0;
    DWORD m_nCatchUpCountdown = 0;
};

extern CGameModeMgr g_GameModeMgr;
