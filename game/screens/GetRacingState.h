// The racing-data box (state GETRACING): before a race against other
// players it asks the racing server for three recorded games, keeps them as
// the next race's opponents and posts 44035, which starts the race; with a
// spinner and Cancel while it waits. Without a sound answer (none, refused,
// cancelled) it shows the error frame until the player closes it, and no
// race starts. Depends on the request queue and the racing-data parser.
#pragma once
#include <vector>

#include "game/screens/WorkingBox.h"

struct CZubServerRequest;

// Opens the box when no box is up.
bool ShowGetRacing(bool dim);

class CGetRacingState : public CWorkingBox {
public:
    static constexpr int kReplySize = 102400;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;

    bool IsBusy() const { return m_bBusy; }
    bool HasFailed() const { return m_bFailed; }

protected:
    bool IsWorking() const override { return m_bBusy; }
    bool IsClosing() const override { return m_bClosing; }

private:
    void BeginGetRacingData();
    // Once a frame while busy: true when the games are in; a failed or
    // refused answer fails the box.
    bool ParseRacingData();
    void Fail();
    // Lets the request go, stopped first when its answer is no longer wanted.
    void ReleaseRequest(bool cancel);

    bool m_bBusy = false;
    bool m_bFailed = false;
    bool m_bClosing = false;
    CZubServerRequest* m_pRequest = nullptr;
    std::vector<char> m_Reply;
};
