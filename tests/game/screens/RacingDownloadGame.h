// The whole game with the game test server, on its way to a race whose
// racers the racing-data box fetches: what the racing download's flow tests
// and their screenshots share.
#pragma once
#include <string>

#include "game/play/Opponent.h"
#include "game/screens/GetRacingState.h"
#include "libs/net/NetSettings.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameTestServer.h"

class RacingDownload : public PlayGameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        PlayGameFixture::SetUp();
        // The game starts on a main game; the race starts from the title.
        Command(CMD_SET_STATE, STATE_TITLE);
    }
    void TearDown() override
    {
        PlayGameFixture::TearDown();
        m_Server.Stop();
    }
    static CGetRacingState* Box() { return dynamic_cast<CGetRacingState*>(g_StateMgr.GetCurrentState()); }
    static int CurrentId() { return CHeadlessGame::CurrentStateId(); }
    static bool BoxFailed() { return Box() && Box()->HasFailed(); }
    // Esc on the error frame, and the mode select is back with no race.
    bool CloseErrorFrame()
    {
        m_Player.PressKey(VK_ESCAPE);
        m_Game.RunFor(500);
        return CurrentId() == STATE_SELECT;
    }
    // The racing path's requests held by the server until the test lets
    // them go (m_Server.Http().ReleaseHeld()), however slowly the frames run.
    void HoldRacingAnswers()
    {
        const std::string path = GetNetServicePath(NET_SERVICE_RACING);
        m_Server.Http().SetFaultPolicy([path](const SHttpRequest& request, int) {
            return request.m_sPath == path ? SServerFault{EServerFault::Hold, 0, 0} : SServerFault{};
        });
    }

    CGameTestServer m_Server;
};
