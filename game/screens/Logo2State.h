// The second logo: a picture revealed by a wipe and shown for a fixed time
// (or until a key or a click), then the title.
#pragma once
#include "game/screens/IntroScreen.h"

class CLogo2State : public CIntroScreen {
public:
    static constexpr DWORD kShowMs = 2200;

    CLogo2State();

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;

private:
    DWORD m_nEndTime = 0;  // GetTickCount value
    bool m_bEndPosted = false;
};
