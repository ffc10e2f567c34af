// The scores screen in the whole game: the first tab, tab clicks and their
// looks, the buttons and their commands, the keys, the tab highlights, and
// a walk over every tab that fails on any picture the screen cannot find.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameMgr.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/ScoreTables.h"
#include "game/screens/ScoresLayout.h"
#include "game/screens/ScoresState.h"
#include "libs/DDrawMgr/Display.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/SpriteQueries.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScoreTestUtil.h"
#include "tests/game/screens/ScoresScreenGame.h"
#include "tests/support/EngineTestWindow.h"

namespace {
// Checks the scores screen from outside: a test starts the game, fills the tables, opens the
// screen, sends it clicks, keys or commands, and reads back its tab, look, drawn lines, sprites
// and controls. The order matters, since the screen chooses its first tab from the last game as it
// opens. Changes a test makes to the tables therefore come between FillTables and OpenScores.
// Leaving the screen is tested too, because its end removes the highlights and clears the race
// globals.
class ScoresScreenTest : public ScoresScreenGame {};

std::string Joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += item + "; ";
    return out;
}

// The shown highlight sprites' x positions.
std::vector<int> ShownHighlights()
{
    std::vector<int> shown;
    // Without a sprite manager the list stays empty. The walk's position is kept by the manager,
    // not here, so nothing else may walk its sprites inside the loop.
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    for (CSprite* s = sprites ? sprites->GetFirstSprite() : nullptr; s; s = sprites->GetNextSprite())
        if (s->GetId() == kScoresHighlightSprite && !(s->drawFlags & DRAW_HIDDEN))
            shown.push_back(s->x);
    return shown;
}
}  // namespace

TEST_F(ScoresScreenTest, EveryTabOfEveryLookFindsItsPictures)
{
    ASSERT_TRUE(Start());
    for (int mode : {GM_MAIN, GM_WORDDUEL, GM_RACING}) {
        SCOPED_TRACE(mode);
        FillTables(mode, mode == GM_RACING);
        CScoresState* scores = OpenScores();
        ASSERT_NE(scores, nullptr);
        // Goes down through the five tabs, then jumps from 1 to 4, so a tab is also entered from
        // one that is not its neighbour.
        for (int tab : {5, 4, 3, 2, 1, 4, 5}) {
            ClickTab(tab);
            Frame();
            EXPECT_EQ(scores->GetTab(), tab);
            EXPECT_FALSE(scores->GetDrawnLines().empty()) << "tab " << tab << " shows its rows";
        }
        EXPECT_TRUE(GetScoresMissingPictures().empty()) << Joined(GetScoresMissingPictures());
    }
}

TEST_F(ScoresScreenTest, TheFirstTabAndTheLookFollowTheLastGame)
{
    ASSERT_TRUE(Start());
    // The race flag alone separates the two racing cases: with a result the global tab opens,
    // without one the daily tab. A word duel shares the daily tab with the main game but keeps its
    // own look.
    const struct {
        int mode;
        bool race;
        int tab, look;
    } cases[] = {
        {GM_MAIN, false, SCORES_TAB_DAILY, GM_MAIN},
        {GM_WORDDUEL, false, SCORES_TAB_DAILY, GM_WORDDUEL},
        {GM_RACING, true, SCORES_TAB_GLOBAL_RACING, GM_RACING},
        {GM_RACING, false, SCORES_TAB_DAILY_RACING, GM_RACING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.race);
        FillTables(c.mode, c.race);
        CScoresState* scores = OpenScores();
        ASSERT_NE(scores, nullptr);
        EXPECT_EQ(scores->GetTab(), c.tab);
        EXPECT_EQ(scores->GetShownMode(), c.look);
        if (c.mode != GM_RACING) {
            // The player's line 0 and its daily line 6 are marked.
            const std::vector<SScoresLine>& lines = scores->GetDrawnLines();
            ASSERT_GE(lines.size(), 7u);
            EXPECT_TRUE(lines[0].m_bHighlighted && lines[0].m_nLine == 0);
            EXPECT_EQ(lines[0].m_asCells[0], "6");
            EXPECT_TRUE(lines[6].m_bHighlighted && lines[6].m_nLine == 6);
        }
    }
}

TEST_F(ScoresScreenTest, ANameTooLongForItsCellEndsInAnEllipsisNotInHalfALetter)
{
    ASSERT_TRUE(Start());
    FillTables(GM_MAIN, false);
    const std::string name = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    // 99000 beats the best local score of 48000, so the long name goes to the top of the table. It
    // is added before the screen opens.
    g_aHighScoreTables[SCORE_TABLE_LOCAL].AddEntry(MakeRow(name.c_str(), 99000, 80));
    CScoresState* scores = OpenScores();
    ASSERT_NE(scores, nullptr);
    ClickTab(SCORES_TAB_LOCAL);
    RunFor(500);
    // -1 stands for not found. The drawn line keeps the whole name in its cell text, so the row
    // can be found by it even though the picture shows less.
    int line = -1;
    for (const SScoresLine& drawn : scores->GetDrawnLines())
        if (drawn.m_asCells[1] == name)
            line = drawn.m_nLine;
    ASSERT_GE(line, 0) << "the long name is on the tab";
    // The name cell's letters (anything but the cell's grey) in the work buffer.
    CDirSurf* work = GetDisplay(g_EngineCore)->GetBack()->GetSurface();
    const SScoresColumn& cell = GetScoresColumns(false)[1];
    const int top = ScoresLineTop(line);
    // The cell's top left pixel serves as the background colour, which holds as long as no letter
    // reaches that corner.
    const DWORD grey = PixelAt(work, cell.left, top);
    int lastX = -1, inkTop = 0, inkBottom = 0;
    // Goes column by column from the left. The first inked pixel of a new column resets inkTop and
    // each further one moves inkBottom down, so at the end both describe only the rightmost inked
    // column. Ink on rows 12 to 14 there gives 2 and passes; a letter's stroke on rows 4 to 14
    // gives 10 and fails.
    for (int x = cell.left; x < cell.right; ++x)
        for (int y = top; y < top + kScoresCellHeight; ++y)
            if (PixelAt(work, x, y) != grey) {
                if (x != lastX)
                    inkTop = y;
                lastX = x;
                inkBottom = y;
            }
    // Needed before the height check: with nothing drawn, inkTop and inkBottom would both still be
    // 0 and the check below would pass.
    ASSERT_GT(lastX, cell.left + 100) << "the name is drawn";
    // The last letters are the ellipsis' dots, not the stroke of a letter cut through.
    EXPECT_LE(inkBottom - inkTop, 3) << "at x " << lastX;
}

TEST_F(ScoresScreenTest, TabClicksSwitchTablesAndTheCurrentTabDoesNothing)
{
    ASSERT_TRUE(Start());
    // Starting from the duel's look makes the change to the main game's look visible on the first
    // tab click.
    FillTables(GM_WORDDUEL, false);
    CScoresState* scores = OpenScores();
    ASSERT_NE(scores, nullptr);
    ClickTab(SCORES_TAB_LOCAL);
    RunFor(500);
    EXPECT_EQ(scores->GetTab(), SCORES_TAB_LOCAL);
    EXPECT_EQ(scores->GetShownMode(), GM_MAIN) << "a click on a score tab shows the main game's panels";
    EXPECT_EQ(g_LastPostedGame.m_nHomeRank, 3) << "the local tab finds the game's home rank";
    ClickTab(SCORES_TAB_DAILY_RACING);
    EXPECT_EQ(scores->GetShownMode(), GM_RACING);
    // A copy, not a reference, so the lines from before the second click are still there to
    // compare with.
    const std::vector<SScoresLine> racing = scores->GetDrawnLines();
    ClickTab(SCORES_TAB_DAILY_RACING);
    EXPECT_EQ(scores->GetDrawnLines().size(), racing.size()) << "the current tab is not drawn again";
    ClickTab(SCORES_TAB_ALLTIME);
    EXPECT_EQ(scores->GetShownMode(), GM_MAIN);
    EXPECT_EQ(scores->GetTab(), SCORES_TAB_ALLTIME);
    Click(400, 40);
    EXPECT_EQ(scores->GetTab(), SCORES_TAB_ALLTIME) << "off the tabs a click changes nothing";
}

TEST_F(ScoresScreenTest, HoveringAnotherTabShowsOnlyItsHighlight)
{
    ASSERT_TRUE(Start());
    FillTables(GM_MAIN, false);
    CScoresState* scores = OpenScores();
    ASSERT_NE(scores, nullptr);
    ASSERT_EQ(scores->GetTab(), SCORES_TAB_DAILY);
    EXPECT_TRUE(ShownHighlights().empty());
    const SScoresTabRect& third = GetScoresTabRect(3);
    g_GameMgr.OnMouseMove(0, third.x + 10, third.y + 10);
    // Comparing the whole list proves that exactly one highlight shows. Its x is the tab's middle,
    // not its left edge.
    EXPECT_EQ(ShownHighlights(), (std::vector<int>{third.x + third.w / 2}));
    const SScoresTabRect& current = GetScoresTabRect(SCORES_TAB_DAILY);
    // Moving straight from the third tab to the current one must also hide the highlight the third
    // tab had.
    g_GameMgr.OnMouseMove(0, current.x + 10, current.y + 10);
    EXPECT_TRUE(ShownHighlights().empty()) << "the current tab is never highlighted";
    g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    EXPECT_FALSE(SpriteExists(kScoresHighlightSprite)) << "the screen takes its highlights with it";
}

TEST_F(ScoresScreenTest, TheButtonsDependOnTheRaceAndTheLastOneBlinks)
{
    ASSERT_TRUE(Start());
    const struct {
        bool race;
        std::vector<int> xs;
        std::vector<uint32_t> commands;
    } cases[] = {
        {false, {400}, {CMD_SCORES_MENU}},
        {true, {300, 500}, {CMD_SCORES_MENU, CMD_SCORES_RACE_AGAIN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        FillTables(c.race ? GM_RACING : GM_MAIN, c.race);
        ASSERT_NE(OpenScores(), nullptr);
        CZubGuiMgr* controls = CScoresState::GetControlList();
        std::vector<int> xs;
        std::vector<uint32_t> commands;
        std::vector<bool> blinking;
        for (CZubGuiControl* control = controls->GetFirst(); control; control = controls->GetNext()) {
            auto* button = dynamic_cast<CZubGuiButton*>(control);
            ASSERT_NE(button, nullptr);
            // Even-sized pictures centre one pixel up and left.
            xs.push_back((button->m_nCenterX + 1) / 10 * 10);
            EXPECT_NEAR(button->m_nCenterY, 576, 1);
            commands.push_back(button->m_nCommand);
            blinking.push_back(button->IsBlinking());
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(commands, c.commands);
        // back() and front() need at least one button. With a single button the first is also the
        // last, so the check that the first does not blink runs only for two.
        ASSERT_FALSE(blinking.empty());
        EXPECT_TRUE(blinking.back());
        if (blinking.size() > 1) {
            EXPECT_FALSE(blinking.front());
        }
    }
}

TEST_F(ScoresScreenTest, TheMenuButtonAndTheKeysGoToTheTitle)
{
    ASSERT_TRUE(Start());
    FillTables(GM_MAIN, false);
    ASSERT_NE(OpenScores(), nullptr);
    Click(400, 576);
    // Empties the queue before the state is checked, so a command posted by the click has been
    // dispatched.
    PumpMessages();
    EXPECT_EQ(CurrentStateId(), STATE_TITLE) << "the menu button's command leaves for the title";
    // Each key ends at the title, so the screen is opened afresh for the next. The letter goes
    // first to show that a key can be taken without leaving the screen.
    for (WPARAM key : {VK_SPACE, VK_RETURN, VK_ESCAPE}) {
        ASSERT_NE(OpenScores(), nullptr);
        EXPECT_TRUE(g_GameMgr.OnKeyDown('A', 0)) << "every key is the screen's own";
        EXPECT_EQ(CurrentStateId(), STATE_SCORES);
        EXPECT_TRUE(g_GameMgr.OnKeyDown(key, 0));
        EXPECT_EQ(CurrentStateId(), STATE_TITLE) << key;
    }
}

TEST_F(ScoresScreenTest, RacingCommandsStartTheNextRace)
{
    ASSERT_TRUE(Start());
    FillTables(GM_RACING, true);
    g_bCheated = true;
    CScoresState* scores = OpenScores();
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(scores->OnCommand(0, CMD_SCORES_IGNORED, 0));
    EXPECT_FALSE(scores->OnCommand(0, 12345, 0));
    // Set to another mode on purpose, so that finding GM_RACING afterwards shows the command
    // changed it.
    g_nGameMode = GM_MAIN;
    // Clears out older messages, so the one taken below is the one the command posts. That one is
    // removed without being dispatched, and no new game starts here.
    PumpMessages();
    EXPECT_TRUE(scores->OnCommand(0, CMD_RACING_DATA_READY, 0));
    EXPECT_EQ(g_nGameMode, GM_RACING);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(msg.wParam), CMD_NEW_GAME);
    g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
    EXPECT_FALSE(g_bCheated);
    EXPECT_FALSE(g_bRaceResult) << "the screen's end clears the race result";

    // Leaving the screen cleared the race result, so it has to be filled in again before the
    // second opening.
    FillTables(GM_RACING, true);
    scores = OpenScores();
    ASSERT_NE(scores, nullptr);
    // The racing-data box is its own piece of work: a stand-in takes its id.
    g_StateMgr.RegisterStateMaker(STATE_GETRACING, [] { return static_cast<CState*>(new CGameState()); });
    EXPECT_TRUE(scores->OnCommand(0, CMD_SCORES_RACE_AGAIN, 0));
    EXPECT_EQ(CurrentStateId(), STATE_GETRACING) << "race again opens the racing-data box";
    // Takes the maker out again, because the state manager is global and outlives this test.
    g_StateMgr.RegisterStateMaker(STATE_GETRACING, nullptr);
}
