// The ground the screens before the title share: a full-screen picture from
// the state's folder, the cursor hidden in full screen, and (for the logos)
// a key or a click that skips to the next screen.
#pragma once
#include "game/shell/GameState.h"

// The state's background picture into the work buffer and the back buffer
// restored from it; presented unless noPresent. False without the picture.
bool ShowScreenPicture(CGameState& state, const char* name, bool noPresent);

// In full screen the cursor is hidden until its show count is below 0.
void HideCursorInFullScreen();

// A logo screen: its picture, skipped to its next screen by Space, Esc or a
// click; every other key is swallowed so that nothing else acts on it.
class CIntroScreen : public CGameState {
public:
    CIntroScreen(const char* background, int nextState) : m_szBackground(background), m_nNextState(nextState) {}

    bool Redraw(bool noPresent) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;

    int GetNextState() const { return m_nNextState; }

protected:
    void SetNextState(int id) { m_nNextState = id; }
    // Changes screens at once: this object is gone when it returns.
    void SkipToNextState();
    const char* GetBackground() const { return m_szBackground; }

private:
    const char* m_szBackground;
    int m_nNextState;
};
