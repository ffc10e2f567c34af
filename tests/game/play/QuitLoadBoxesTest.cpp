// The quick-quit box and the load box in the whole game, clicked by the
// scripted player: quitting, saving and quitting, playing on, a race's quit,
// and resuming each saved mode from the title.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "game/play/PlayGlobals.h"
#include "game/screens/SelectState.h"
#include "game/shell/GamePaths.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"

namespace {
class QuitLoadBoxesTest : public QuitLoadBoxesFixture {
protected:
    void SetUp() override
    {
        QuitLoadBoxesFixture::SetUp();
        DeleteSavedGame();
    }
};

TEST_F(QuitLoadBoxesTest, NoPlaysOnAndYesEndsTheGameWithoutSaving)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT) << "a game that can be saved asks with the quick-quit box";
    for (uint32_t command : {uint32_t{CMD_BOX_YES}, uint32_t{BOX_BUTTON_QUIT_AND_SAVE}, uint32_t{CMD_BOX_NO}})
        EXPECT_NE(FindBoxButton(command), nullptr) << command;
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_NO));
    EXPECT_EQ(StateId(), STATE_PLAY);
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
    EXPECT_FALSE(SavedGameExists());

    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_YES));
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000)) << "Yes ends the game";
    EXPECT_FALSE(SavedGameExists());
}

TEST_F(QuitLoadBoxesTest, KeysOfTheQuitBoxAnswerAsItsButtons)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(ClickQuit());
    m_Player.PressKey(VK_ESCAPE);
    m_Game.RunFor(100);
    EXPECT_EQ(StateId(), STATE_PLAY) << "Esc is No";
    ASSERT_TRUE(ClickQuit());
    m_Player.PressKey('Y');
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000)) << "Y is Yes";
}

TEST_F(QuitLoadBoxesTest, SaveAndQuitWritesTheGameWithoutAnotherQuestionAndGoesToTheTitle)
{
    ASSERT_FALSE(PlayAndSaveThroughQuitBox(1).empty());
    EXPECT_TRUE(SavedGameExistsForMode(GM_MAIN));
    EXPECT_FALSE(SavedGameExistsForMode(GM_WORDDUEL));
    EXPECT_EQ(GetSavedGameMode(), GM_MAIN);
}

TEST_F(QuitLoadBoxesTest, ARaceCannotBeSavedSoItsQuitAsksToEndIt)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_MESSAGEBOX) << "the end confirmation";
    EXPECT_EQ(g_BoxParams.m_nContext, static_cast<LPARAM>(BOX_CONTEXT_END_CONFIRM));
    EXPECT_EQ(FindBoxButton(BOX_BUTTON_QUIT_AND_SAVE), nullptr);
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_YES));
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 2000));
    EXPECT_TRUE(g_bRacingQuitEarly);
    EXPECT_FALSE(SavedGameExists());
}

TEST_F(QuitLoadBoxesTest, ASavedGameWithoutAModeIsRefusedWithTheLoadErrorAndTheTitleStays)
{
    std::ofstream(g_Paths.m_sSavedGame, std::ios::binary) << "not a saved game";
    Command(CMD_SET_STATE, STATE_TITLE);
    ASSERT_TRUE(ClickResume());
    EXPECT_EQ(StateId(), STATE_MESSAGEBOX) << "the load's error, not the load box";
    EXPECT_NE(dynamic_cast<CTitleState*>(g_StateMgr.GetPausedState()), nullptr) << "over the title";
}

struct CLoadCase {
    const char* name;
    int startLevel;
    int savedMode;
    uint32_t loadButton, otherButton;
    bool byEnter;  // the saved game taken with Enter rather than a click
};

class LoadBoxTest : public QuitLoadBoxesTest, public testing::WithParamInterface<CLoadCase> {};

TEST_P(LoadBoxTest, OffersOnlyTheSavedModeCancelsWithEscAndResumesWhereTheGameStopped)
{
    const CLoadCase& c = GetParam();
    NewGame(GM_MAIN, c.startLevel);
    const std::string saved = PlayAndSaveThroughQuitBox(2);
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(GetSavedGameMode(), c.savedMode);

    ASSERT_TRUE(ClickResume());
    ASSERT_EQ(StateId(), STATE_LOAD) << "resume asks which game";
    CZubGuiButton* other = FindBoxButton(c.otherButton);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->HasState(GUI_DISABLED)) << "no saved game of that mode";
    g_nGameMode = GM_RACING;
    ASSERT_TRUE(ClickButton(other));
    EXPECT_EQ(StateId(), STATE_LOAD) << "a disabled button loads nothing";
    m_Player.PressKey(VK_ESCAPE);
    m_Game.RunFor(200);
    EXPECT_EQ(StateId(), STATE_TITLE) << "Esc cancels";
    EXPECT_EQ(g_nGameMode, GM_RACING) << "and leaves the mode as it was";

    ASSERT_TRUE(ClickResume());
    if (c.byEnter)
        m_Player.PressKey(VK_RETURN);
    else
        ASSERT_TRUE(ClickBoxButton(c.loadButton));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    EXPECT_EQ(g_nGameMode, c.savedMode);
    EXPECT_EQ(PlaySnapshot(), saved);
    m_Game.RunFor(1000);
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING) << "and goes on playing";
    EXPECT_GT(CountScoreDigitPixels(), 50) << "the score box shows the score";
}

INSTANTIATE_TEST_SUITE_P(
    SavedModes, LoadBoxTest,
    testing::Values(CLoadCase{"MainGame", 1, GM_MAIN, CMD_SELECT_MAIN, CMD_SELECT_DUEL, false},
                    CLoadCase{"WordDuel", 3, GM_WORDDUEL, CMD_SELECT_DUEL, CMD_SELECT_MAIN, false},
                    CLoadCase{"WordDuelByEnter", 3, GM_WORDDUEL, CMD_SELECT_DUEL, CMD_SELECT_MAIN, true}),
    [](const testing::TestParamInfo<CLoadCase>& info) { return std::string(info.param.name); });
}  // namespace
