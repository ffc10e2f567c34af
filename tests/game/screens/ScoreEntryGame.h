// The whole game with the game test server, ended by the scripted player,
// and the score-name box it opens: what the score-entry flow tests and
// their screenshots share.
#pragma once
#include <string>

#include "game/app/GameMgr.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/Options.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameTestServer.h"

class ScoreEntryFlow : public PlayGameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        PlayGameFixture::SetUp();
        g_bDisableWorldRecords = false;
    }
    void TearDown() override
    {
        PlayGameFixture::TearDown();
        m_Server.Stop();
    }
    static CScoreNameState* Box() { return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState()); }
    static int CurrentId() { return g_StateMgr.GetCurrentState()->GetId(); }
    // The name entry's OK can be pressed.
    static bool IsOkEnabled()
    {
        const CZubGuiControl* ok = Box()->GetControls().FindControl(1);
        return ok && !ok->HasState(GUI_DISABLED);
    }
    // Ends the game and types the name into the box that opens.
    void EndGameAndTypeName(const std::string& name)
    {
        ASSERT_TRUE(PlayAndEndGame());
        ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
        m_Player.TypeText(name);
        EXPECT_EQ(Box()->GetNameField().GetText(), name);
        m_Player.PressKey(VK_RETURN);
    }
    static int LocalRowOf(const std::string& name)
    {
        const CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
        for (int i = 0; i < local.GetCount(); ++i)
            if (name == local.GetEntry(i).name)
                return i;
        return -1;
    }

    CGameTestServer m_Server;
};
