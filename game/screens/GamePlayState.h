// The game-play tips box (state GAMEPLAY): one tip picture of the current
// game mode with Resume, Next tip (while more tips exist) and Never show tips
// (while tips are on). Each close advances the tip, except in the word duel,
// which has one tip, and posts 42200 with the pressed button.
#pragma once
#include "game/shell/MessageBoxState.h"

class CGamePlayState : public CMessageBoxState {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;

    bool HasMoreTips() const { return m_bMoreTips; }
    int GetShownTip() const { return m_nFrame; }

    // The number of tips of a game mode: 5, 1 and 1 for modes 1 to 3.
    static int GetNumTips(int gameMode);
    // "GAME_TIPS" or "GAME_IMAGES_TIPS" with the mode's suffix; empty for a
    // mode without tips.
    static std::string GetTipImageName(const char* prefix, int gameMode);

private:
    void LoadTip();
    void AdvanceTip();

    bool m_bMoreTips = false;
};

// Opens the tips box over the play screen.
bool ShowGamePlayTips(bool dim);
// The tip the next opening shows (from 1) and the highest one seen, for the
// whole run; the play screen sets the current one back to 1 when its
// picture does not exist.
int GetCurrentGamePlayTip();
int GetHighestGamePlayTip();
void SetCurrentGamePlayTip(int tip);
// True when the current tip of the mode has a picture in the archive.
bool GamePlayTipExists(int gameMode);
