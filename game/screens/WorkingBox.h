// The look of a box while it waits for a server: the spinner turning on its
// own clock, and a Cancel button a little below the standard button row.
// Used by the score posting, the pack download and the pack submission.
// Depends on the shell's message box and its controls.
#pragma once
#include <cstdint>

#include "game/shell/MessageBoxState.h"

class CSpriteLayer;
class CZubGuiMgr;

// The working frame: frame 1 of this set.
constexpr const char* kWorkingFrameSet = "GAME_WORKING";

// The five frames of "GAME_WORKING_ANIMATION" centred at (400, 309), one
// step every 150 ms; frame 5 is followed by 1.
class CWorkingSpinner {
public:
    void Reset() { m_nFrame = kFrames, m_nTime = 0; }
    // Draws the next frame once its time has come.
    void Draw(CSpriteLayer& layer, uint64_t nowMs);

private:
    static constexpr int kFrames = 5;
    int m_nFrame = kFrames;
    uint64_t m_nTime = 0;
};

// Empties the list and gives it the one Cancel button (42033) of a working
// box whose frame is at left, top with width and height.
void MakeWorkingCancelButton(CZubGuiMgr& controls, int left, int top, int width, int height);

// A box that shows the working frame while it runs, then closes by itself:
// Esc asks for Cancel while it works (else OK), every other key is taken.
class CWorkingBox : public CMessageBoxState {
public:
    bool CreateControls() override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;

protected:
    virtual bool IsWorking() const = 0;
    // The working frame, no header or body, the spinner from its start.
    bool StartWorking(int id, DWORD p1, DWORD p2, DWORD p3);
    void DrawSpinner();
    // Its controls drawn once more, then the box is gone: nothing of it may
    // be used afterwards.
    void CloseNow();

private:
    CWorkingSpinner m_Spinner;
};
