// The in-game menu and the options box inside the whole game, over its play
// screen: each menu button's choice, the racing menu, the options' check
// boxes and volumes kept on OK and given back on Cancel, a volume heard
// while its slider moves, the full-screen switch and the question before
// the home high scores are cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/GameMgr.h"
#include "game/screens/MenuState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/BoxControls.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/gui/ZubGuiControl.h"
#include "platform/dsound/RecordingSink.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScreensGame.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
using CPosted = CPostedCommand;

// Plays the whole game through g_GameMgr with made-up mouse, key and command input, then looks at
// the state on top, the commands posted and the global settings. Boxes answer input by posting
// commands, and nothing here delivers those by itself: a test takes them from the queue and hands
// them back through OnCommand, so it can check each stage in between. ClickAndAnswer makes one
// such round and returns the second generation of commands, while Press starts from a command and
// returns what it caused. Settings and volumes are globals that outlive a box, which is how OK and
// Cancel are told apart.
class MenuOptionsTest : public ScreensGame {
protected:
    void SetUp() override
    {
        ScreensGame::SetUp();
        // The sink goes in before Start(), so that the sound this game mixes can be read back from
        // m_Sink by PeakAfter.
        SetDirectSoundRecordingSink(&m_Sink);
        // A game started earlier in this process with its audio disabled
        // leaves the sound switched off.
        g_bSoundOn = true;
        SetBuildKeys("SKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
        // The title leads on to a main game from level 1.
        ASSERT_EQ(CurrentStateId(), STATE_TITLE);
        ASSERT_TRUE(ChangeToMainGame());
        // The play screen gets a moment to run, then whatever starting up has posted is thrown
        // away. The tests count posted commands exactly, so a leftover would be taken for a box's
        // answer.
        RunFor(200);
        TakeCommands();
        // Boxes open and close at once.
        g_BoxParams.m_bFade = false;
    }
    void TearDown() override
    {
        // The box parameters are global, so the fade is turned on again for tests that run later
        // in the same process.
        g_BoxParams.m_bFade = true;
        ScreensGame::TearDown();
        // m_Sink dies with the fixture, so its pointer is withdrawn here, but only after the base
        // teardown has finished with the game.
        SetDirectSoundRecordingSink(nullptr);
    }

    static std::vector<CPosted> TakeCommands() { return TakePostedCommands(); }
    // Null when the state on top is no message box. Controls() and most tests use the result
    // unchecked, so a box has to be open when they call it; the same holds for Options().
    static CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState()); }
    static COptionsState* Options() { return dynamic_cast<COptionsState*>(g_StateMgr.GetCurrentState()); }
    static void Click(int x, int y)
    {
        g_GameMgr.OnMouseMove(0, x, y);
        g_GameMgr.OnLButtonDown(MK_LBUTTON, x, y);
        g_GameMgr.OnLButtonUp(0, x, y);
    }
    // Clicks and hands the commands the click posted back to the game;
    // returns what those posted in turn.
    static std::vector<CPosted> ClickAndAnswer(int x, int y)
    {
        Click(x, y);
        std::vector<CPosted> answers;
        // The first batch is taken whole before the loop runs, so the inner TakeCommands() sees
        // only what this one OnCommand posted. For a menu button the batch holds its choice, and
        // the inner one holds the MENU_CMD_CLOSED that carries the choice in lParam.
        for (const CPosted& p : TakeCommands()) {
            g_GameMgr.OnCommand(0, p.command, p.lParam);
            for (const CPosted& q : TakeCommands())
                answers.push_back(q);
        }
        return answers;
    }
    // The centres of the box's controls with an id, in the list's order.
    static std::vector<CZubGuiControl*> Controls(uint32_t id)
    {
        std::vector<CZubGuiControl*> found;
        // GetNext() takes no argument, so the list itself remembers the place. A second walk over
        // the same list inside this loop would disturb it.
        for (CZubGuiControl* c = Box()->GetControls().GetFirst(); c; c = Box()->GetControls().GetNext())
            if (c->m_nId == id)
                found.push_back(c);
        return found;
    }
    void OpenOptions()
    {
        ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_OPTIONS, 0));
        ASSERT_EQ(CurrentStateId(), STATE_OPTIONS);
    }
    // Delivers a command as if a button or key had posted it. The result also holds anything that
    // was already waiting in the queue, so callers that count the answers must have emptied it
    // first.
    std::vector<CPosted> Press(int command)
    {
        EXPECT_TRUE(g_GameMgr.OnCommand(0, command, 0));
        return TakeCommands();
    }
    // Where a check box's label lies: its hit area reaches over it.
    static POINT Label(COptionsState::ECheck check)
    {
        CZubGuiControl* box = Options()->GetCheckBox(check);
        return POINT{box->m_nRight - 20, box->m_nCenterY};
    }
    int PeakAfter(size_t frames)
    {
        // Samples from before the call are dropped, so the peak belongs to the newly rendered
        // frames alone; a sound must have been started beforehand to show up.
        m_Sink.Clear();
        m_Sink.Render(frames);
        int peak = 0;
        // The sample is widened before its sign is dropped: -32768 becomes 32768, which an int16_t
        // could not hold.
        for (int16_t s : m_Sink.Samples())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    CRecordingSink m_Sink;
};
}  // namespace

TEST_F(MenuOptionsTest, EachMenuButtonClosesTheMenuAndReportsItsChoice)
{
    // Listed from the top button down, because the index of a choice is also the row of its button
    // once the buttons are sorted by height.
    const int choices[] = {MENU_CMD_RESUME,  MENU_CMD_SAVE,     MENU_CMD_SUBMIT_WORD,
                           MENU_CMD_OPTIONS, MENU_CMD_END_GAME, MENU_CMD_EXIT};
    for (size_t i = 0; i < std::size(choices); ++i) {
        SCOPED_TRACE(choices[i]);
        ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
        // The six buttons are spread over two ids, and Controls() gathers one id at a time.
        // Sorting the joined list by vertical centre brings back the order on the screen.
        std::vector<CZubGuiControl*> buttons = Controls(1);
        for (CZubGuiControl* c : Controls(2))
            buttons.push_back(c);
        ASSERT_EQ(buttons.size(), 6u);
        std::sort(buttons.begin(), buttons.end(),
                  [](auto* a, auto* b) { return a->m_nCenterY < b->m_nCenterY; });
        const int centreX = Box()->GetFrameLeft() + Box()->GetFrameWidth() / 2;
        for (size_t b = 0; b < buttons.size(); ++b) {
            EXPECT_NEAR(buttons[b]->m_nCenterX, centreX, 1) << "the centre of an even-sized button";
            // Rows are 43 pixels apart from 119 below the frame's top: the third button, b = 2, is
            // expected at 119 + 86 = 205 and the last at 119 + 215 = 334.
            EXPECT_NEAR(buttons[b]->m_nCenterY, Box()->GetFrameTop() + 119 + 43 * static_cast<int>(b), 1);
        }
        // The menu is pushed anew for each choice, since answering the click closes it. The
        // pointers in buttons belong to this opening only.
        const std::vector<CPosted> answers = ClickAndAnswer(buttons[i]->m_nCenterX, buttons[i]->m_nCenterY);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].command, MENU_CMD_CLOSED);
        EXPECT_EQ(answers[0].lParam, choices[i]);
        EXPECT_EQ(CurrentStateId(), STATE_PLAY);
        EXPECT_EQ(g_BoxParams.m_bCrossFade, false) << "no fade, so nothing kept";
    }
    // Enter, Space and Esc all resume.
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN), WPARAM(VK_SPACE)}) {
        ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
        // The key only posts its command, and TakeCommands() then removes it from the queue. The
        // menu therefore stays open until Press delivers MENU_CMD_RESUME by hand, which must
        // happen before the next key's menu is pushed.
        EXPECT_TRUE(g_GameMgr.OnKeyDown(key, 0));
        const std::vector<CPosted> posted = TakeCommands();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].command, MENU_CMD_RESUME);
        ASSERT_EQ(Press(MENU_CMD_RESUME).size(), 1u);
    }
}

TEST_F(MenuOptionsTest, ARaceHasNoSaveButtonAndNoPlayScreenDisablesIt)
{
    // The mode is set before the menu is pushed, because the buttons and their spacing depend on
    // it.
    g_nGameMode = GM_RACING;
    ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
    std::vector<int> ys;
    for (uint32_t id : {1u, 2u})
        for (CZubGuiControl* c : Controls(id)) {
            ys.push_back(c->m_nCenterY);
            EXPECT_FALSE(c->HasState(GUI_DISABLED));
        }
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 5u);
    // Five buttons stand wider apart than six: 50 pixels from 125 on, so the last is expected at
    // 125 + 200 = 325.
    for (size_t i = 0; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i], Box()->GetFrameTop() + 125 + 50 * static_cast<int>(i), 1);
    // The racing menu is closed before the mode changes, so that the second half starts with no
    // menu open.
    Press(MENU_CMD_RESUME);

    g_nGameMode = GM_MAIN;
    // A state other than the play screen now lies under the menu. The mode is GM_MAIN again, so
    // the save button is present and its being disabled comes from the state below.
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOGO2, 0, 0, 0));
    ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
    const std::vector<CZubGuiControl*> first = Controls(1);
    ASSERT_EQ(first.size(), 2u);
    // Id 1 covers the two topmost buttons, resume and save, in no promised list order. The larger
    // vertical centre is the lower one, which is save.
    CZubGuiControl* save = first[0]->m_nCenterY > first[1]->m_nCenterY ? first[0] : first[1];
    EXPECT_TRUE(save->HasState(GUI_DISABLED));
    Click(save->m_nCenterX, save->m_nCenterY);
    EXPECT_TRUE(TakeCommands().empty()) << "a disabled save button posts nothing";
}

TEST_F(MenuOptionsTest, TheCheckBoxesChangeTheSettingsOnlyOnOk)
{
    struct CRow {
        COptionsState::ECheck check;
        bool* setting;
        // True where the box shows the opposite of the global: with g_bNeverDoGameHints false, the
        // tips box is ticked.
        bool inverted;
    };
    const CRow rows[] = {
        {COptionsState::CHECK_SHOW_TIPS, &g_bNeverDoGameHints, true},
        {COptionsState::CHECK_ALWAYS_DOWNLOAD, &g_bAlwaysDownload, false},
        {COptionsState::CHECK_NEVER_DOWNLOAD, &g_bNeverDownload, false},
        {COptionsState::CHECK_CONNECTED, &g_bAlwaysConnected, false},
        {COptionsState::CHECK_NO_HIGHSCORES, &g_bDisableWorldRecords, false},
        {COptionsState::CHECK_SHOW_PACKS, &g_bShowCustom, false},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.check);
        // Cancel comes first and leaves the setting as it was, so the OK pass starts from the same
        // value. The OK pass then leaves it flipped for the rest of the test.
        for (int closing : {CMD_BOX_CANCEL, CMD_BOX_OK}) {
            const bool before = *row.setting;
            OpenOptions();
            // For the tips row with before = false, false != true gives 1, a ticked box. After the
            // click the flag must be false == true, thus off, and OK then turns the global to
            // true.
            EXPECT_EQ(Options()->GetCheckBox(row.check)->GetCheckState(), before != row.inverted ? 1 : 0);
            const POINT label = Label(row.check);
            ClickAndAnswer(label.x, label.y);
            EXPECT_EQ(Options()->GetFlag(row.check), before == row.inverted) << "the label switches the box";
            EXPECT_EQ(*row.setting, before) << "nothing changes before OK";
            // Both ways of closing post the same request, and lParam tells which command closed
            // the box.
            const std::vector<CPosted> posted = Press(closing);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].command, CMD_OPTIONS_REQUEST);
            EXPECT_EQ(posted[0].lParam, closing);
            EXPECT_EQ(*row.setting, closing == CMD_BOX_OK ? !before : before);
            EXPECT_EQ(CurrentStateId(), STATE_PLAY);
        }
    }
}

TEST_F(MenuOptionsTest, TheTwoDownloadBoxesNeverStayOnTogether)
{
    // Both globals are cleared before the box opens, since it takes its ticks from them and the
    // first step counts on two empty boxes.
    g_bAlwaysDownload = g_bNeverDownload = false;
    OpenOptions();
    using C = COptionsState;
    struct CStep {
        C::ECheck click;
        bool always, never;
    };
    // Ticking one box clears the other, in both directions. The last step clicks a box that is
    // already on, which must clear it without ticking its partner.
    const CStep steps[] = {{C::CHECK_ALWAYS_DOWNLOAD, true, false},
                           {C::CHECK_NEVER_DOWNLOAD, false, true},
                           {C::CHECK_ALWAYS_DOWNLOAD, true, false},
                           {C::CHECK_ALWAYS_DOWNLOAD, false, false}};
    for (const CStep& step : steps) {
        const POINT label = Label(step.click);
        ClickAndAnswer(label.x, label.y);
        EXPECT_EQ(Options()->GetFlag(C::CHECK_ALWAYS_DOWNLOAD), step.always);
        EXPECT_EQ(Options()->GetFlag(C::CHECK_NEVER_DOWNLOAD), step.never);
        // The flag held by the options state and the tick held by the control are read separately,
        // because clearing the partner has to reach both.
        EXPECT_EQ(Options()->GetCheckBox(C::CHECK_ALWAYS_DOWNLOAD)->GetCheckState(), step.always ? 1 : 0);
        EXPECT_EQ(Options()->GetCheckBox(C::CHECK_NEVER_DOWNLOAD)->GetCheckState(), step.never ? 1 : 0);
    }
    Press(CMD_BOX_OK);
    EXPECT_FALSE(g_bAlwaysDownload);
    EXPECT_FALSE(g_bNeverDownload);
}

TEST_F(MenuOptionsTest, AVolumeIsHeardWhileItsSliderMovesAndComesBackOnCancel)
{
    // Without working sound every peak would be 0 and the comparison below would say nothing.
    ASSERT_FALSE(GetSoundSetMgr(g_EngineCore)->IsNoSound());
    // The play screen's music kept silent, so that only the ticks are heard.
    SetVolumes(100, 0);
    for (int closing : {CMD_BOX_CANCEL, CMD_BOX_OK}) {
        SCOPED_TRACE(closing);
        OpenOptions();
        CMessageBoxSlider* effects = Options()->GetSlider(COptionsState::SLIDER_EFFECTS);
        CMessageBoxSlider* music = Options()->GetSlider(COptionsState::SLIDER_MUSIC);
        ASSERT_NE(effects, nullptr);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(effects->GetValue(), 100);
        EXPECT_EQ(music->GetValue(), 0);
        // The knob dragged to 80 and then to 20: each move ticks at the new
        // volume.
        const int trackLeft = Box()->GetFrameLeft() + 61, trackWidth = 252;
        int peaks[2] = {};
        int values[2] = {};
        for (int i = 0; i < 2; ++i) {
            // The tick's shortest gap passes; the sounds started so far are
            // mixed out of the way.
            RunFor(1000);
            m_Sink.Render(4 * 44100);
            const int y = effects->m_nKnobY;
            g_GameMgr.OnLButtonDown(MK_LBUTTON, effects->m_nKnobX, y);
            // The division cuts off: 252 * 80 / 100 is 201 and 252 * 20 / 100 is 50. Turned back
            // into a share of the track these are 79.8 and 19.8 percent, hence the tolerance of 1
            // on the values.
            const int x = trackLeft + trackWidth * (i == 0 ? 80 : 20) / 100;
            g_GameMgr.OnMouseMove(MK_LBUTTON, x, y);
            m_Sink.Clear();
            // The drag's commands are delivered before anything is rendered, so that the sound
            // they start falls within the 2000 frames measured next.
            for (const CPosted& p : TakeCommands())
                g_GameMgr.OnCommand(0, p.command, p.lParam);
            peaks[i] = PeakAfter(2000);
            values[i] = effects->GetValue();
            // Two globals are involved: g_nSoundEffectsVolume is the one in force and moves with
            // the knob, while g_nEffectsVolume is the kept setting and stays at 100 until the box
            // closes with OK.
            EXPECT_EQ(g_nSoundEffectsVolume, values[i]) << "the effects volume follows the knob at once";
            g_GameMgr.OnLButtonUp(0, x, y);
            TakeCommands();
        }
        EXPECT_NEAR(values[0], 80, 1);
        EXPECT_NEAR(values[1], 20, 1);
        EXPECT_GT(peaks[1], 0) << "the tick is heard";
        EXPECT_LT(peaks[1], peaks[0] / 2) << "and quieter at 20";
        EXPECT_EQ(g_nEffectsVolume, 100) << "the setting waits for OK";

        Press(closing);
        // Cancel must put the volume in force back to 100; OK must bring the kept setting down to
        // the knob's last value, about 20.
        const int kept = closing == CMD_BOX_OK ? values[1] : 100;
        EXPECT_EQ(g_nSoundEffectsVolume, kept);
        EXPECT_EQ(g_nEffectsVolume, kept);
        EXPECT_EQ(g_nMusicVolume, 0);
        // The OK pass ends with the effects volume near 20, so both volumes are put back.
        SetVolumes(100, 0);
    }
}

TEST_F(MenuOptionsTest, TheFullScreenBoxTogglesTheDisplayOnceOnOk)
{
    // The starting mode is remembered rather than assumed; each expectation below is relative to
    // it.
    const bool windowed = g_EngineCore.IsWindowed();
    OpenOptions();
    EXPECT_EQ(Options()->GetFlag(COptionsState::CHECK_FULLSCREEN), !windowed);
    std::vector<CPosted> posted = Press(CMD_BOX_OK);
    ASSERT_EQ(posted.size(), 1u) << "OK without a change posts only its close";
    EXPECT_EQ(posted[0].command, CMD_OPTIONS_REQUEST);

    OpenOptions();
    const POINT label = Label(COptionsState::CHECK_FULLSCREEN);
    ClickAndAnswer(label.x, label.y);
    posted = Press(CMD_BOX_OK);
    ASSERT_EQ(posted.size(), 2u);
    // The switch is posted ahead of the close request, and only when the box was changed. Press
    // has taken both from the queue, so the display stays as it is until the test delivers
    // CMD_TOGGLE_SCREEN itself.
    EXPECT_EQ(posted[0].command, CMD_TOGGLE_SCREEN);
    EXPECT_EQ(posted[1].command, CMD_OPTIONS_REQUEST);
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_TOGGLE_SCREEN, 0));
    EXPECT_EQ(g_EngineCore.IsWindowed(), !windowed);
    EXPECT_EQ(g_GameMgr.IsFullScreen(), windowed);
    EXPECT_EQ(CurrentStateId(), STATE_PLAY);
}

// Clear High Scores closes the box too: what was set in it just before
// (a music volume moved, a box ticked) is kept, as OK keeps it.
TEST_F(MenuOptionsTest, ClearingTheHighScoresKeepsTheBoxsSettings)
{
    // Music starts at 100, so that the drag to 30 is a real change which could be lost.
    SetVolumes(100, 100);
    const bool tips = g_bNeverDoGameHints;
    OpenOptions();
    CMessageBoxSlider* music = Options()->GetSlider(COptionsState::SLIDER_MUSIC);
    ASSERT_NE(music, nullptr);
    const int trackLeft = Box()->GetFrameLeft() + 61, trackWidth = 252;
    g_GameMgr.OnLButtonDown(MK_LBUTTON, music->m_nKnobX, music->m_nKnobY);
    g_GameMgr.OnMouseMove(MK_LBUTTON, trackLeft + trackWidth * 30 / 100, music->m_nKnobY);
    g_GameMgr.OnLButtonUp(0, trackLeft + trackWidth * 30 / 100, music->m_nKnobY);
    for (const CPosted& p : TakeCommands())
        g_GameMgr.OnCommand(0, p.command, p.lParam);
    // The exact value is read while the box is still open. The drag lands at 75 of 252 pixels,
    // about 29.8 percent, and the kept volume is later compared with what the slider made of that,
    // not with 30.
    const int moved = music->GetValue();
    ASSERT_NEAR(moved, 30, 1);
    const POINT label = Label(COptionsState::CHECK_SHOW_TIPS);
    ClickAndAnswer(label.x, label.y);

    CZubGuiControl* clear = Box()->GetControls().FindControl(99);
    ASSERT_NE(clear, nullptr);
    const std::vector<CPosted> closed = ClickAndAnswer(clear->m_nCenterX, clear->m_nCenterY);
    ASSERT_FALSE(closed.empty());
    // Only the last command is looked at, as others may come before it. It is not delivered, so
    // the question does not open and no table is cleared here.
    EXPECT_EQ(closed.back().lParam, OPTIONS_CLEAR_SCORES);
    EXPECT_EQ(g_nMusicVolume, moved);
    EXPECT_EQ(g_bNeverDoGameHints, !tips);
    g_bNeverDoGameHints = tips;
    SetVolumes(100, 0);
}

TEST_F(MenuOptionsTest, ClearingTheHighScoresAsksFirst)
{
    CHighScoreMgr& table = g_aHighScoreTables[SCORE_TABLE_LOCAL];
    CHighScoreEntry row;
    std::snprintf(row.name, sizeof row.name, "%s", "ANNA");
    row.score = 1200;
    // The counts below expect exactly this one row, so the local table has to be empty when the
    // test begins.
    ASSERT_TRUE(table.AddEntry(row));
    // No is answered first because it keeps the row, which the Yes pass then needs in order to
    // have something to clear.
    for (WPARAM answer : {WPARAM('N'), WPARAM('Y')}) {
        SCOPED_TRACE(static_cast<char>(answer));
        OpenOptions();
        CZubGuiControl* clear = Box()->GetControls().FindControl(99);
        ASSERT_NE(clear, nullptr);
        const std::vector<CPosted> closed = ClickAndAnswer(clear->m_nCenterX, clear->m_nCenterY);
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0].command, CMD_OPTIONS_REQUEST);
        EXPECT_EQ(closed[0].lParam, OPTIONS_CLEAR_SCORES);
        EXPECT_EQ(table.GetCount(), 1);
        // Closing the options box has cleared nothing yet; it is the delivery of this request that
        // opens the question.
        g_GameMgr.OnCommand(0, closed[0].command, closed[0].lParam);
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX) << "the question comes first";
        EXPECT_EQ(g_BoxParams.m_nContext, BOX_CONTEXT_CLEAR_SCORES);
        EXPECT_EQ(g_BoxParams.m_nButton[0], kDestructiveYesRow) << "clearing wears the destructive Yes";
        EXPECT_TRUE(g_GameMgr.OnKeyDown(answer, 0));
        // The answer takes two rounds: the key's command goes to the game, and whatever that posts
        // is delivered as well. Only then is the question closed and the table's count final.
        for (const CPosted& p : TakeCommands()) {
            g_GameMgr.OnCommand(0, p.command, p.lParam);
            for (const CPosted& q : TakeCommands())
                g_GameMgr.OnCommand(0, q.command, q.lParam);
        }
        EXPECT_EQ(CurrentStateId(), STATE_PLAY);
        EXPECT_EQ(table.GetCount(), answer == 'Y' ? 0 : 1);
    }
}
