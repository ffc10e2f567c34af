// After a game, in the whole game on a scripted clock: the scripted player
// types a name in the score-name box, the score lands in the local table
// and, through the game test server, in the daily and all-time boards at
// its rank; with the server down the failure box shows and the local row
// stays; the box closes onto the scores screen. OK waits for a name, and a
// second confirm pressed before the first was handled changes nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

#include "game/play/PlayCommands.h"
#include "game/screens/NoCommState.h"
#include "game/screens/ScoresLayout.h"
#include "game/screens/ScoresState.h"
#include "game/shell/Commands.h"
#include "game/shell/ShellUtil.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "tests/game/screens/ScoreEntryGame.h"

namespace {

TEST_F(ScoreEntryFlow, ATypedNameLandsInTheLocalTableAndBothWorldBoardsAtItsRank)
{
    m_Server.AddLeaderRow("tavelore_daily", {{"name", "Champ"}, {"score", "99999"}, {"level", "9"}});
    EndGameAndTypeName("Quinn");
    const int score = g_nScore;
    ASSERT_GT(score, 0);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000)) << "the box closes by itself";
    const int row = LocalRowOf("Quinn");
    ASSERT_GE(row, 0);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(row).score, score);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nDaily, 2);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nAllTime, 1);
    const CHighScoreMgr& daily = g_aHighScoreTables[SCORE_TABLE_DAILY];
    const CHighScoreMgr& allTime = g_aHighScoreTables[SCORE_TABLE_ALLTIME];
    ASSERT_EQ(daily.GetCount(), 2);
    EXPECT_STREQ(daily.GetEntry(1).name, "Quinn");
    ASSERT_EQ(allTime.GetCount(), 1);
    EXPECT_STREQ(allTime.GetEntry(0).name, "Quinn");
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), "Quinn") << "offered next time";
}

TEST_F(ScoreEntryFlow, WithTheServerDownTheFailureBoxShowsAndTheLocalRowStays)
{
    m_Server.Http().SetFault({EServerFault::Drop, 0, 0});
    EndGameAndTypeName("Rae");
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() && Box()->HasFailed(); }, 20000));
    EXPECT_GE(LocalRowOf("Rae"), 0);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(LocalRowOf("Rae")).successfulpostsdaily, 0);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 5000));
    EXPECT_GE(LocalRowOf("Rae"), 0);
}

// The failure box says what was lost: a score only when one was entered
// and kept just now; from the title's HIGH SCORES, after a game of no
// points and after a whole race, the boards alone could not be fetched.
TEST_F(ScoreEntryFlow, WithTheServerDownTheFailureBoxSaysWhatCouldNotBeDone)
{
    enum EWay { SCORED_GAME, TITLE_HIGH_SCORES, NO_POINTS, RACE };
    const struct {
        const char* name;
        EWay way;
        int frame;
    } cases[] = {
        {"a scored game", SCORED_GAME, kNoServerScoreKeptFrame},
        {"HIGH SCORES on the title", TITLE_HIGH_SCORES, kNoServerFrame},
        {"a game of no points", NO_POINTS, kNoServerFrame},
        {"a race", RACE, kNoServerFrame},
    };
    m_Server.Http().SetFault({EServerFault::Drop, 0, 0});
    // The game over, as a tester brings it (the debug key of a race's whole
    // end), and its panel clicked away.
    const auto gameOver = [this](bool byDebugKey) {
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
        if (byDebugKey) {
            Command(CMD_PLAY_DEBUG_KEYS, 0);
            m_Player.PressKey(VK_LEFT);
        } else {
            g_BoxParams.m_nPressedButton = CMD_BOX_YES;
            Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
        }
        ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
        m_Game.RunFor(1000);
        m_Player.Click(400, 300);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command(CMD_SET_STATE, STATE_TITLE);
        ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_TITLE; }, 5000));
        m_Game.RunFor(600);
        switch (c.way) {
        case SCORED_GAME:
            NewGame(GM_MAIN, 1);
            EndGameAndTypeName("Sam");
            break;
        case TITLE_HIGH_SCORES:
            m_Player.Click(570, 458);
            break;
        case NO_POINTS:
            NewGame(GM_MAIN, 1);
            ASSERT_NO_FATAL_FAILURE(gameOver(false));
            break;
        case RACE:
            PlayModeFromLevel(GM_RACING, 1);
            ASSERT_NO_FATAL_FAILURE(gameOver(true));
            break;
        }
        ASSERT_TRUE(m_Game.RunUntil([] { return Box() && Box()->HasFailed(); }, 20000));
        EXPECT_EQ(Box()->GetFrame(), c.frame);
        m_Player.PressKey(VK_RETURN);
        ASSERT_TRUE(m_Game.RunUntil([] { return !Box(); }, 5000));
    }
}

TEST_F(ScoreEntryFlow, WithWorldRecordsOffTheNameIsStoredAndNothingIsPosted)
{
    g_bDisableWorldRecords = true;
    EndGameAndTypeName("Ula");
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 5000));
    EXPECT_GE(LocalRowOf("Ula"), 0);
    EXPECT_TRUE(m_Server.Board("tavelore_daily").empty());
    EXPECT_TRUE(m_Server.Board("tavelore_alltime").empty());
}

TEST_F(ScoreEntryFlow, OkWaitsForANameSoNoScoreIsLostWithoutAWord)
{
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
    m_Game.RunFor(300);
    ASSERT_EQ(Box()->GetNameField().GetText(), "") << "a first game offers no name";
    EXPECT_FALSE(IsOkEnabled());
    for (int key : {VK_RETURN, VK_ESCAPE})
        m_Player.PressKey(key);
    m_Game.RunFor(500);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->IsWorking()) << "the box still asks for the name";
    m_Player.TypeText("V");
    EXPECT_TRUE(IsOkEnabled());
    m_Player.TypeText("\b");
    EXPECT_FALSE(IsOkEnabled());
    m_Player.TypeText("Vi");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000));
    EXPECT_GE(LocalRowOf("Vi"), 0);
}

// The table refuses a name that begins with '0': the box judges it so
// first, whether it was remembered from before, typed or pasted, and never
// remembers it for the next game.
TEST_F(ScoreEntryFlow, ANameTheTableRefusesKeepsOkGreyWithItsReasonAndIsNeverRemembered)
{
    std::snprintf(g_GameMgr.GetHighScoreDefaultName(), kMaxScoreNameLetters + 1, "%s", "007");
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
    m_Game.RunFor(300);
    ASSERT_EQ(Box()->GetNameField().GetText(), "007");
    EXPECT_FALSE(IsOkEnabled());
    EXPECT_TRUE(Box()->IsNameRefused());
    for (int key : {VK_RETURN, VK_ESCAPE})
        m_Player.PressKey(key);
    m_Game.RunFor(500);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(Box()->IsWorking()) << "the box still asks for a name";

    struct Step { const char* typed; bool refused; bool ok; };
    const Step steps[] = {{"0", true, false}, {"\b", false, false}, {"Bond0", false, true}, {"\b\b\b\b\b0B", true, false}};
    for (const Step& step : steps) {
        m_Player.TypeText(step.typed);
        EXPECT_EQ(Box()->IsNameRefused(), step.refused) << Box()->GetNameField().GetText();
        EXPECT_EQ(IsOkEnabled(), step.ok) << Box()->GetNameField().GetText();
    }
    ASSERT_TRUE(SetClipboardText("Bond"));
    Box()->OnCommand(0, CMD_PASTE, 0);
    EXPECT_FALSE(Box()->IsNameRefused());
    EXPECT_TRUE(IsOkEnabled());
    ASSERT_TRUE(SetClipboardText("0Bond"));
    Box()->OnCommand(0, CMD_PASTE, 0);
    EXPECT_TRUE(Box()->IsNameRefused()) << "a pasted name is judged too";
    EXPECT_FALSE(IsOkEnabled());
    m_Player.PressKey(VK_RETURN);
    m_Game.RunFor(500);
    ASSERT_NE(Box(), nullptr);
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), "007") << "nothing refused is remembered";

    m_Player.TypeText("\b\b\b\b\bBond");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000));
    EXPECT_GE(LocalRowOf("Bond"), 0);
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), "Bond");
}

// The desktop types and pastes UTF-8; the game keeps its player's names one
// byte a character. An accented name is typed and pasted, drawn, stored,
// posted in the server's encoding and shown on the scores screen; a letter
// the game cannot show is refused with a word, the rest of the name kept.
TEST_F(ScoreEntryFlow, AnAccentedNameIsKeptWholeAndALetterThatCannotBeShownIsRefusedWithAWord)
{
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
    m_Game.RunFor(300);
    m_Player.TypeDesktopText("Zo\xC3\xAB");
    EXPECT_EQ(Box()->GetNameField().GetText(), "Zo\xEB");
    EXPECT_FALSE(Box()->GetNameField().IsRefusalShown());
    m_Player.TypeDesktopText("\xE4\xB8\xAD");  // a letter of no Western code page
    EXPECT_EQ(Box()->GetNameField().GetText(), "Zo\xEB");
    EXPECT_TRUE(Box()->GetNameField().IsRefusalShown()) << "refused with a word";
    m_Player.TypeDesktopText("!");
    EXPECT_FALSE(Box()->GetNameField().IsRefusalShown()) << "the word goes with the next letter";
    // The desktop's clipboard holds UTF-8 too.
    ASSERT_EQ(SDL_SetClipboardText("Bj\xC3\xB6rk\xE4\xB8\xAD"), 0);
    Box()->OnCommand(0, CMD_PASTE, 0);
    EXPECT_EQ(Box()->GetNameField().GetText(), "Bj\xF6rk");
    EXPECT_TRUE(Box()->GetNameField().IsRefusalShown()) << "the pasted letter it cannot show is refused with a word";
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000));

    EXPECT_GE(LocalRowOf("Bj\xF6rk"), 0);
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), "Bj\xF6rk");
    const std::vector<SLeaderRow> daily = m_Server.Board("tavelore_daily");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(FormField(daily[0].m_Fields, "name"), "Bj\xF6rk") << "the server gets the name one byte a letter";
    auto* scores = dynamic_cast<CScoresState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(scores, nullptr);
    bool drawn = false;
    for (const SScoresLine& line : scores->GetDrawnLines())
        drawn = drawn || line.m_asCells[1] == "Bj\xC3\xB6rk";  // the name column
    EXPECT_TRUE(drawn) << "the scores screen draws the name as the renderer reads it";
}

TEST_F(ScoreEntryFlow, ASecondConfirmBeforeTheFirstIsHandledStoresAndPostsTheGameOnce)
{
    for (int second : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(second == VK_RETURN ? "Enter twice" : "Enter, then Esc");
        if (second == VK_ESCAPE) {
            m_Game.Stop();
            ASSERT_TRUE(m_Game.Start());
        }
        ASSERT_TRUE(PlayAndEndGame());
        ASSERT_TRUE(m_Game.RunUntil([] { return Box() != nullptr; }, 5000));
        const std::string name = second == VK_RETURN ? "Wes" : "Xan";
        m_Player.TypeText(name);
        // Both keys reach the box before the first confirm is handled.
        for (int key : {VK_RETURN, second}) {
            PostMessageA(m_Game.Window(), WM_KEYDOWN, static_cast<WPARAM>(key), 1);
            PostMessageA(m_Game.Window(), WM_KEYUP, static_cast<WPARAM>(key), 1);
        }
        ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000));
        int rows = 0, posted = 0;
        for (int i = 0; i < g_aHighScoreTables[SCORE_TABLE_LOCAL].GetCount(); ++i)
            rows += name == g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(i).name;
        // Each row of each put to the daily board, as the server received them.
        for (const SReceived& request : m_Server.Received())
            if (FormField(request.m_Fields, "action") == "addscores" &&
                FormField(request.m_Fields, "board") == "tavelore_daily")
                for (const auto& [key, value] : request.m_Fields)
                    posted += key.rfind("name[", 0) == 0 && value == name;
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(posted, 1);
    }
}

TEST_F(ScoreEntryFlow, ACheatedGameGetsTheNoticeAndNoRow)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    g_bCheated = true;
    EndGameAndTypeName("");
    ASSERT_TRUE(m_Game.RunUntil([] { return CurrentId() == STATE_SCORES; }, 20000)) << "posted, then closed";
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetCount(), 0);
    EXPECT_EQ(g_LastPostedGame.m_pEntry, nullptr);
}

}  // namespace
