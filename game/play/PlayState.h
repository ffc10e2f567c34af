// The play screen: the one game screen of all three modes. It starts and
// stops the play objects, runs them in a fixed order every frame, turns
// mouse and keys into letter, word and button actions, answers the game's
// commands and carries a game from level to level through its steps.
#pragma once
#include <cstdint>

#include "game/play/PlayGlobals.h"
#include "game/shell/GameState.h"

class CZubGuiMgr;
class CSaveReader;
class CSaveWriter;

class CPlayState : public CGameState {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    void Reset() override;
    bool Update() override;

    // Starts the step at once; false (and step 0) for a step without a
    // handler or a handler that fails.
    bool SetPlayStep(int step);
    // The step starts when the game clock has run ms further, replacing any pending one.
    void SetPlayStepDelayed(int step, DWORD ms);
    bool HasDelayedStep() const { return m_nDelayedStep != 0; }
    // The step starts at the next click or key (the end panels arm it).
    void SetClickStep(int step) { m_nClickStep = step; }
    int GetStep() const { return m_nStep; }

    bool IsSavingAllowed() const;
    void RequestSave();
    CZubGuiMgr* GetControlList();

    bool SaveGameState(CSaveWriter& out) const;
    bool LoadGameState(CSaveReader& in);

protected:
    int m_nStep = 0;
    int m_nDelayedStep = 0;
    DWORD m_nDelayedStepTime = 0;
    DWORD m_nDelayedCommand = 0;
    DWORD m_nDelayedCommandTime = 0;
    int m_nClickStep = 0;
    DWORD m_nClickCommand = 0;
    DWORD m_nClickParam = 0;
    DWORD m_nStepTime = 0;
};
