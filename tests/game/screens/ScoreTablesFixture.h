// The game's score tables made over a fresh settings file and the request
// queue, with the game test server answering: what the posting tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/screens/PostGameScore.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/GameGlobals.h"
#include "libs/net/ZubServerPost.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/ScratchDir.h"

// A finished main-mode game at level 4.
inline SFinishedGame PictureGame(int score, const char* guid)
{
    SFinishedGame game;
    game.m_nMode = GM_MAIN;
    game.m_nLevel = 4;
    game.m_nScore = score;
    game.m_fAverageWordLength = 4.5678f;
    game.m_sGameGuid = guid;
    game.m_sInstallGuid = "{inst}";
    game.m_nProgramStart = 100;
    game.m_nGameStart = 200;
    return game;
}

class ScoreTablesFixture : public ::testing::Test {
protected:
    // settings: what every request carries; iniName: the settings file in the scratch folder.
    void StartTables(const SScoreServerSettings& settings, const char* iniName)
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(m_Queue.Init());
        g_ScoreServerSettings = settings;
        ASSERT_TRUE(InitWorldScoreTables(&m_Queue));
        std::string ini = (TestScratchDir() / iniName).string();
        std::remove(ini.c_str());
        LoadLocalScoreTable(&m_Queue, ini.c_str());
        g_RaceResult.Clear();
        g_LastPostedGame.Clear();
    }
    void TearDown() override
    {
        g_aHighScoreTables[SCORE_TABLE_LOCAL].Term();
        TermWorldScoreTables();
        m_Queue.Term();
        m_Server.Stop();
    }
    static CHighScoreMgr& Table(int table) { return g_aHighScoreTables[table]; }
    static CHighScoreMgr& Local() { return Table(SCORE_TABLE_LOCAL); }

    CGameTestServer m_Server;
    CZubServerPost m_Queue;
};
