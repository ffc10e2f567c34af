// The ticker that the game's application runs until the game manager takes
// its place: it paces 60 frames a second and handles no input, so the main
// window opens, ticks and closes while the game's screens are not yet part
// of the program. It reports its frame count on the debug channel at the end.
#pragma once
#include "libs/core/Ticker.h"

class CFrameOnlyTicker : public CTicker {
public:
    static constexpr int kFrameRate = 60;

    bool Init(CMainWindow* window, const char* commandLine) override;
    bool Tick() override;
    void Term() override;

    unsigned GetFramesRun() const { return m_nFramesRun; }

private:
    unsigned m_nFramesRun = 0;
};
