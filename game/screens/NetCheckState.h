// The connection-check box (state NETCHECK), shown while the game finds out
// whether a web link's host can be reached: no buttons; it stays up at least
// 750 ms, Esc afterwards gives up, and it closes with 42097 (42032
// connected, 42033 not).
#pragma once
#include "game/shell/MessageBoxState.h"
#include "libs/net/ZubCheckINetConn.h"

class CNetCheckState : public CMessageBoxState {
public:
    static constexpr DWORD kShortestMs = 750;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool CreateControls() override { return true; }
    bool DrawBox(bool redraw) override;

    // Ends the box once 750 ms have passed and the check has finished, or at
    // once when giving up; true when it closed.
    bool PollCheck(bool giveUp);

private:
    CZubCheckINetConn m_Check;
    DWORD m_nOpenTime = 0;
    bool m_bClosing = false;
};

bool ShowNetCheck(bool dim);
// The address the web-link operations check before they open it.
void SetNetCheckUrl(const char* url);
