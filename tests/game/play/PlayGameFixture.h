// The whole game started in the test on a scripted clock, its play screen,
// and the scripted player: what the flow tests and the screenshot tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/play/PlayState.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"
#include "libs/core/DataDir.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "tests/support/ScriptedPlayer.h"

class PlayGameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "tavelore");
        ResetDataDirForTests();
        ResetMessageQueueForTests();
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
        ASSERT_TRUE(m_Game.Start());
    }
    void TearDown() override
    {
        m_Game.Stop();
        SetMessageBoxHookForTests({});
        ResetDataDirForTests();
    }

    static CPlayState* Play() { return dynamic_cast<CPlayState*>(g_StateMgr.GetCurrentState()); }
    static int Step() { return Play() ? Play()->GetStep() : -1; }
    bool WaitForStep(int step, DWORD maxMs)
    {
        return m_Game.RunUntil([step] { return Step() == step; }, maxMs);
    }
    void Command(DWORD command, LPARAM lParam)
    {
        PostMessageA(m_Game.Window(), WM_COMMAND, command, lParam);
        m_Game.Frame();
    }
    // A new game of the mode from the level, as the mode-select screen starts
    // one: the play screen ends (its level goes back to 1) before the new
    // game's values are set.
    void NewGame(int mode, int level, bool resume = false)
    {
        Command(CMD_SET_STATE, STATE_TITLE);
        g_nGameMode = mode;
        g_nStartLevel = level;
        g_bResumeSavedGame = resume;
        Command(CMD_NEW_GAME, 0);
    }

    CHeadlessGame m_Game;
    CScriptedPlayer m_Player{m_Game};
};
