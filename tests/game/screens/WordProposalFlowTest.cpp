// A word proposed from the play screen's menu, in the whole game with the
// game test server: the post ends while the level is played, and how it
// went is told only once the level is over, never over play.
#include <gtest/gtest.h>

#include <string>

#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/DictionaryState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"
#include "libs/net/NetSettings.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/screens/ScoreEntryGame.h"

namespace {

// The whole game with the game test server.
class WordProposalFlowTest : public ScoreEntryFlow {};

TEST_F(WordProposalFlowTest, TheResultOfAProposedWordWaitsForTheLevelsEnd)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    Command(CMD_PLAY_DICTIONARY, 0);
    ASSERT_EQ(CurrentId(), STATE_DICTIONARY);
    m_Player.TypeText("quoll");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_PLAY; }, 3000));

    // The post ends at once; the level goes on with no box over it.
    const std::string path = GetNetServicePath(NET_SERVICE_WORDS);
    ASSERT_TRUE(m_Game.RunUntil([&] { return m_Server.ReceivedOn(path).size() == 1; }, 5000));
    bool boxOverPlay = false;
    m_Game.RunUntil([&] {
        boxOverPlay = boxOverPlay || CurrentId() != STATE_PLAY;
        return false;
    }, 5000);
    EXPECT_FALSE(boxOverPlay);
    ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
    ASSERT_TRUE(m_Player.PlayOneWord(false)) << "play keys still reach the level";

    // The level over, its panel up: now the player is told.
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    m_Player.PressKey(VK_UP);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_MESSAGEBOX; }, 10000));
    EXPECT_EQ(g_nPlayStep, PLAYSTEP_LEVEL_END);
    EXPECT_EQ(std::string(g_BoxParams.m_szBody), GetText("ZUF_SUBMIT_DICT_WORD_OK"));
}

}  // namespace
