// The maker's logo: a timed run of steps that plays two sounds and shows
// three animated sprites over the logo picture, then goes on to the second
// logo (when the build asks for it) or the title. Also the three sprite
// logics the steps create, which the game registers under their own names.
#pragma once
#include "game/screens/IntroScreen.h"

class CLogicObject;

// The sprites of the logo by type id.
enum ELogoSprite : int {
    LOGO_SPRITE_BALL = 101,
    LOGO_SPRITE_STAR = 102,
    LOGO_SPRITE_URL = 103,
};

// The logo's sprite logics: each places its sprite and animates it.
struct CLogicEntry;

// The logics of the logo screen, for the game's logic registry.
const CLogicEntry* GetLogoLogics(int* count);

void LogoBallLogic(CLogicObject* pObject);
void LogoStarLogic(CLogicObject* pObject);
void LogoUrlLogic(CLogicObject* pObject);

class CLogoState : public CIntroScreen {
public:
    CLogoState();

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;

    int GetStep() const { return m_nStep; }
    int GetWait() const { return m_nWait; }

private:
    void UpdateSteps();
    // Runs the step once; the step and wait that follow it are set here.
    void RunStep();

    int m_nStep = 1;
    int m_nWait = 0;  // ms still to wait before the current step runs
};
