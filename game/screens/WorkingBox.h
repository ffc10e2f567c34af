// The base of the boxes that wait for a server (the racing data, the pack
// download and the pack submission): the working frame, the
// spinner, a Cancel button a little below the standard button row while
// they work, and their keys. Depends on the shell's message box.
#pragma once
#include <cstdint>

#include "game/screens/WorkingSpinner.h"
#include "game/shell/MessageBoxState.h"

// The working frame: frame 1 of this set.
constexpr const char* kWorkingFrameSet = "GAME_WORKING";

// A box that shows the working frame while it runs: Esc asks for Cancel
// while it works (else OK) and nothing once it is closing; every other key
// is taken.
class CWorkingBox : public CMessageBoxState {
public:
    bool CreateControls() override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;

protected:
    virtual bool IsWorking() const = 0;
    virtual bool IsClosing() const { return false; }
    // The working frame, no header or body, the spinner from its start.
    bool StartWorking(int id, DWORD p1, DWORD p2, DWORD p3);
    void DrawSpinner();
    // Its controls drawn once more, then the box is gone: nothing of it may
    // be used afterwards.
    void CloseNow();

private:
    CWorkingSpinner m_Spinner;
};
