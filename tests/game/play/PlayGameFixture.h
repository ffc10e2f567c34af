// The whole game started in the test on a scripted clock, its play screen,
// and the scripted player: what the flow tests and the screenshot tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/play/Meter.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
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
        if (m_bStartInSetUp) {
            ASSERT_TRUE(m_Game.Start());
        }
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
        // A player who keeps the tips on reads each one and closes it.
        return m_Game.RunUntil([this, step] {
            m_Player.CloseTipsIfUp();
            return Step() == step;
        }, maxMs);
    }
    // The level plays and its row has come in: a person sees the letters
    // before typing them.
    bool WaitForWordPlay(DWORD maxMs)
    {
        return WaitForStep(PLAYSTEP_PLAYING, maxMs) &&
               m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, maxMs);
    }
    // The piece meter shows what the words earned and owes no piece.
    static bool IsMeterAtRest()
    {
        return g_PieceMeter.GetValue() < g_PieceMeter.GetMax() && g_PieceMeter.GetDropTime() == 0 &&
               g_PieceMeter.GetShownFrame() == g_PieceMeter.GetTargetFrame();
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
    // A game of the mode from the level, a race against the built-in
    // recordings; the main game at level 1 is the one the start began.
    void PlayModeFromLevel(int mode, int level)
    {
        if (mode == GM_RACING)
            std::strcpy(g_szRacingName, "#vimbo");
        if (mode != GM_MAIN || level != 1)
            NewGame(mode, level);
    }

    // The level ended at once with the tester's debug key, the keys switched
    // on for it and off again; false when its round over did not come.
    bool EndLevelByDebugKey()
    {
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        m_Player.PressKey(VK_UP);
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        return Step() == PLAYSTEP_ROUND_OVER;
    }

    // One word played, then the game ended through its end confirmation and
    // the game-over panel clicked away, as a player ends a game; false when
    // a step does not come.
    bool PlayAndEndGame()
    {
        if (!WaitForStep(PLAYSTEP_PLAYING, 10000) || !m_Player.PlayOneWord(false))
            return false;
        g_BoxParams.m_nPressedButton = CMD_BOX_YES;
        Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
        if (!WaitForStep(PLAYSTEP_GAME_OVER, 2000) ||
            !m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000))
            return false;
        m_Game.RunFor(1000);  // the input dead time of the confirmation
        m_Player.Click(400, 300);
        return true;
    }

    CHeadlessGame m_Game;
    CScriptedPlayer m_Player{m_Game};
    // Cleared by a test that starts the game its own way.
    bool m_bStartInSetUp = true;
};
