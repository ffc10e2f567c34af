// The rules of the three game modes on the play screen: the main mode's
// completion, the word duel's blocker with its speed, catch-up and freeze,
// and the racing rounds against the opponents.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CMeter;
class CSaveReader;
class CSaveWriter;

class CGameModeMgr {
public:
    static constexpr int kSaveSize = 20;
    static constexpr float kBaseDuelSpeed = 0.0075f;
    // Where racing's word tray picture is centred: it follows the row dealt at 375.
    static constexpr int kRacingTrayX = 381, kRacingTrayY = 360;

    bool Init(int mode);
    void Update();
    void Draw();
    // The blocker's catch-up, run at every blocker step.
    void AdjustDuelSpeed();
    // The same with the shares of the player and the blocker, the frame time
    // and the word area's level clock given.
    void AdjustDuelSpeed(int player, int blocker, DWORD frameTime, DWORD levelClock);
    // The blocker's fill speed before catch-up for the shares (percent).
    static float GetBlockerSpeed(float levelSpeed, int player, int blocker);
    // Holds a frozen blocker meter at the frame it shows.
    static void PinBlockerMeter(CMeter& meter);
    bool IsBlockerFrozen() const;

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);
    // A loaded level field does not know its erase image (the saved record
    // does not name it): the mode's field is set up again, showing the level.
    void RestoreLevelField();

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
    void StepBlocker();
    void FinishRacingRound();
    void DrawRacing();

    int m_nMode = 0;
    float m_fDuelSpeed = kBaseDuelSpeed;
    float m_fCatchUp = 0.0f;
    DWORD m_nFreezeUntil = 0;
    bool m_bDone = false;
    DWORD m_nLastBlockerTick = 0;
    DWORD m_nCatchUpCountdown = 0;
};

extern CGameModeMgr g_GameModeMgr;
