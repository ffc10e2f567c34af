// The title, the mode select and the start-level box inside the whole game:
// the title's key guard, its buttons and letters, and each way from the
// title to the play screen in the chosen mode and start level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "game/app/GameMgr.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/GetRacingState.h"
#include "game/screens/LevelState.h"
#include "game/screens/SelectState.h"
#include "game/screens/TitleState.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePaths.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/StateIds.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScreensGame.h"
#include "tests/support/EngineTestWindow.h"

namespace {
// The longest a change of state may take; RunUntilState() gives 0 or more when the state was
// reached.
constexpr DWORD kChangeMs = 1500;

class FrontEndTest : public ScreensGame {
protected:
    // Straight to the title, as a start with the logo skipped.
    bool StartOnTitle(const std::string& settings = "")
    {
        // Keys and settings have to be written before Start(), so that the game comes up with
        // them.
        SetBuildKeys("SKIP_LOGO_1=true\n");
        SetSettings(settings);
        return Start() && RunUntilState(STATE_TITLE, kChangeMs) >= 0;
    }
    void Click(int x, int y)
    {
        // The move comes first so that the control under the pointer is known before the press.
        // The frame between press and release lets the game run once with the button held, and the
        // last one lets it act on the click.
        g_GameMgr.OnMouseMove(0, x, y);
        g_GameMgr.OnLButtonDown(MK_LBUTTON, x, y);
        Frame();
        g_GameMgr.OnLButtonUp(0, x, y);
        Frame();
    }
    void Key(int key)
    {
        g_GameMgr.OnKeyDown(static_cast<WPARAM>(key), 0);
        Frame();
    }
    // From the title: New game by key, on to the mode select.
    bool ToSelect()
    {
        // The title drops keys until its guard time is over, so Enter would be lost without this
        // wait; the extra 100 ms keeps clear of the edge.
        RunFor(CTitleState::kKeyGuardMs + 100);
        Key(VK_RETURN);
        return RunUntilState(STATE_SELECT, kChangeMs) >= 0;
    }
    // The racing-name box opens with the name of the settings; Enter keeps it.
    void ConfirmRacingName()
    {
        // ASSERT_EQ needs a function that returns void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_EQ(CurrentStateId(), STATE_RACINGNAME);
        RunFor(300);
        Key(VK_RETURN);
        RunFor(400);
    }
    // Finds a title button by the command it sends, or gives null when the title has none. The
    // search moves the list's own GetFirst()/GetNext() position, so it must not be used inside
    // another walk of the same list.
    static CZubGuiControl* TitleButton(uint32_t command)
    {
        CZubGuiMgr& list = CTitleState::Controls();
        for (CZubGuiControl* c = list.GetFirst(); c; c = list.GetNext())
            if (auto* button = dynamic_cast<CZubGuiButton*>(c); button && button->m_nCommand == command)
                return c;
        return nullptr;
    }
    // Counts the live sprites with this id. Sprites already marked SPRITE_DELETE can still be in
    // the list and are left out; without a sprite manager the count is 0.
    static int CountSprites(uint32_t typeId)
    {
        CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
        int count = 0;
        for (CSprite* s = sprites ? sprites->GetFirstSprite() : nullptr; s; s = sprites->GetNextSprite())
            count += s->GetId() == typeId && !(s->GetFlags() & SPRITE_DELETE);
        return count;
    }
};
}  // namespace

TEST_F(FrontEndTest, TheLogoLeadsToTheTitleWhichIgnoresAnEarlyKey)
{
    // With no build keys the logo is not skipped, which is why the wait for the title is far
    // longer than kChangeMs.
    SetBuildKeys("");
    ASSERT_TRUE(Start());
    ASSERT_EQ(CurrentStateId(), STATE_LOGO);
    ASSERT_GE(RunUntilState(STATE_TITLE, 12000), 0);
    Key(VK_SPACE);
    RunFor(200);
    EXPECT_EQ(CurrentStateId(), STATE_TITLE) << "a key in the first half second does nothing";
    RunFor(CTitleState::kKeyGuardMs);
    Key(VK_SPACE);
    EXPECT_GE(RunUntilState(STATE_SELECT, kChangeMs), 0);
}

TEST_F(FrontEndTest, WithoutASavedGameResumeIsDisabledAndNewGameBlinks)
{
    ASSERT_TRUE(StartOnTitle());
    CZubGuiControl* resume = TitleButton(CMD_TITLE_RESUME);
    CZubGuiControl* newGame = TitleButton(CMD_TITLE_NEW_GAME);
    ASSERT_TRUE(resume && newGame);
    EXPECT_TRUE(resume->HasState(GUI_DISABLED));
    EXPECT_TRUE(newGame->IsBlinking());
    // The file vanishing after the buttons were made: only the bad-click cue.
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_TITLE_RESUME, 0));
    RunFor(200);
    EXPECT_EQ(CurrentStateId(), STATE_TITLE);

    // Only the presence of the file matters here, not its content. The temporary stream closes at
    // the end of the statement, so the file is there before the title is entered again.
    std::ofstream(g_Paths.m_sSavedGame) << "saved";
    // Entering the title again makes its buttons anew from the files now present, so the buttons
    // are looked up again instead of using the earlier pointers.
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    resume = TitleButton(CMD_TITLE_RESUME);
    ASSERT_TRUE(resume);
    EXPECT_FALSE(resume->HasState(GUI_DISABLED));
    EXPECT_TRUE(resume->IsBlinking());
    EXPECT_FALSE(TitleButton(CMD_TITLE_NEW_GAME)->IsBlinking());
}

// The rows of a button's face, inside its rim, that hold white letters:
// its label's height.
int LabelHeight(const char* set)
{
    // A set that isn't loaded, or has no image 1, gives -1.
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    CImageSet* images = sets ? sets->FindSet(set) : nullptr;
    CImage* face = images ? images->GetImage(1) : nullptr;
    if (!face)
        return -1;
    // These starting values make a face without letters come out negative: with height 40 the
    // result is -1 - 40 + 1 = -40.
    int top = face->GetHeight(), bottom = -1;
    for (int y = 5; y < face->GetHeight() - 5; ++y)
        for (int x = 10; x < face->GetWidth() - 10; ++x) {
            const DWORD c = PixelAt(face->GetSurface(), x, y);
            // The darkest of the three colour channels must reach 200, so only near-white pixels
            // count; a bright yellow with no blue has a minimum of 0 and is passed over.
            if (std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) >= 200) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return bottom - top + 1;
}

TEST_F(FrontEndTest, TheButtonsOfARowOnTheTitleShareOneTextSize)
{
    ASSERT_TRUE(StartOnTitle());
    // Each row is measured against its own first button, so the two rows may differ in size. The
    // sets are read directly, so both photo buttons can be compared although the title shows only
    // one of them at a time.
    const std::vector<std::vector<const char*>> rows = {
        {"TITLE_BUTTONS_RESUMEGAME", "TITLE_BUTTONS_OPTIONS", "TITLE_BUTTONS_NEWGAME", "TITLE_BUTTONS_HIGHSCORES",
         "TITLE_BUTTONS_EXIT"},
        {"TITLE_BUTTONS_ADDPHOTOS", "TITLE_BUTTONS_CREATEEDITPHOTOS", "TITLE_BUTTONS_ENTERCLAIMTICKET"}};
    for (const auto& row : rows) {
        const int first = LabelHeight(row[0]);
        // This also stops on a missing set or a face without letters, whose negative heights could
        // otherwise match each other.
        ASSERT_GT(first, 5) << row[0];
        for (const char* set : row)
            EXPECT_EQ(LabelHeight(set), first) << set << " beside " << row[0];
    }
}

TEST_F(FrontEndTest, TheLettersDanceFromTheFirstMusicAndTheSparklesGoOut)
{
    ASSERT_TRUE(StartOnTitle());
    EXPECT_EQ(CountSprites(kDancingLettersId), 0);
    // All six come at once, with the first music time.
    int most = 0;
    // Keeps the highest count seen, since the sparkles go out one by one, and stops as soon as all
    // six have been seen together.
    for (DWORD spent = 0; spent < 1000 && most < 6; spent += kFrameMs) {
        Frame();
        most = std::max(most, CountSprites(kDancingLettersId));
    }
    EXPECT_EQ(most, 6) << "the name and five sparkles";
    // The last sparkle waits 475 ms and shows for 100 ms.
    RunFor(700);
    EXPECT_EQ(CountSprites(kDancingLettersId), 1) << "only the dancing name stays";
}

TEST_F(FrontEndTest, WithTheSoundOffTheNameStillShows)
{
    ASSERT_TRUE(StartOnTitle());
    // The sound goes off after the title is up but before the first music time, when no dancing
    // letters exist yet.
    g_bSoundOn = false;
    RunFor(3000);
    EXPECT_EQ(CountSprites(kDancingLettersId), 1) << "no music to end, so the name stays";
    g_bSoundOn = true;
}

TEST_F(FrontEndTest, EachModeReachesThePlayScreenInItsModeAndLevel)
{
    struct CCase {
        const char* settings;
        int x, y;          // the mode button
        int levelButton;   // 0: no start-level box
        int mode, level;
    };
    // The row with run 4 and level 47 is the one that gets the start-level box; its button 43135
    // is four steps of ten past the first, so level 40. NeverDownload keeps that later run from
    // going to the download box in place of the mode select.
    const CCase cases[] = {
        {"", 220, 415, 0, GM_MAIN, 1},
        // A click on the picture above the button counts as the button.
        {"", 220, 260, 0, GM_MAIN, 1},
        {"[Misc]\nNumRuns=4\nNumModeRuns1=2\n[Levels]\nMaxLevel1=47\n[Pictures]\nNeverDownload=1\n", 220, 415, 43135, GM_MAIN, 40},
        {"[Misc]\nRacingName=#vimbo\n", 580, 415, 0, GM_RACING, 1},
        {"[Misc]\nRacingName=#pruv\n", 580, 300, 0, GM_RACING, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(StartOnTitle(c.settings));
        ASSERT_TRUE(ToSelect());
        Click(c.x, c.y);
        Frame();
        if (c.mode == GM_RACING)
            ConfirmRacingName();
        if (c.levelButton) {
            ASSERT_EQ(CurrentStateId(), STATE_LEVEL);
            auto* box = dynamic_cast<CLevelState*>(g_StateMgr.GetCurrentState());
            ASSERT_TRUE(box);
            // With 47 as the highest level reached, the buttons up to 43135 (level 40) are enabled
            // and those from 43136 (level 50) on are disabled.
            for (int id = kFirstLevelButton; id <= kLastLevelButton; ++id) {
                CZubGuiControl* button = box->GetControls().FindControl(static_cast<uint32_t>(id));
                ASSERT_TRUE(button) << id;
                EXPECT_EQ(button->HasState(GUI_DISABLED), GetLevelForButton(id) > 47) << id;
            }
            const CZubGuiControl* chosen = box->GetControls().FindControl(static_cast<uint32_t>(c.levelButton));
            Click(chosen->m_nCenterX, chosen->m_nCenterY);
        }
        ASSERT_GE(RunUntilState(STATE_PLAY, kChangeMs), 0);
        EXPECT_EQ(g_nGameMode, c.mode);
        EXPECT_EQ(g_nStartLevel, c.level);
        // Settings are read at a start, so each case needs a new game. The fixture is taken down
        // and set up by hand, and the last SetUp() is matched by the TearDown() that gtest calls
        // after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(FrontEndTest, EscapeLeavesTheBoxAndTheSelectWithoutStartingAGame)
{
    // Level 25 lies between two buttons, so it shows where the limit falls: 43133 gives 20 and
    // 43134 gives 30.
    ASSERT_TRUE(StartOnTitle("[Misc]\nNumRuns=4\nNumModeRuns1=2\n[Levels]\nMaxLevel1=25\n[Pictures]\nNeverDownload=1\n"));
    // A known value, so that the check after leaving the box can tell that no level was chosen.
    g_nStartLevel = 1;
    ASSERT_TRUE(ToSelect());
    Click(220, 415);
    Frame();
    ASSERT_EQ(CurrentStateId(), STATE_LEVEL);
    auto* box = dynamic_cast<CLevelState*>(g_StateMgr.GetCurrentState());
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->GetControls().FindControl(43133)->HasState(GUI_DISABLED)) << "20 is always offered";
    EXPECT_TRUE(box->GetControls().FindControl(43134)->HasState(GUI_DISABLED)) << "30 is beyond level 25";
    // A disabled level does nothing.
    const CZubGuiControl* thirty = box->GetControls().FindControl(43134);
    Click(thirty->m_nCenterX, thirty->m_nCenterY);
    RunFor(200);
    EXPECT_EQ(CurrentStateId(), STATE_LEVEL);
    Key(VK_ESCAPE);
    RunFor(200);
    EXPECT_EQ(CurrentStateId(), STATE_SELECT);
    EXPECT_EQ(g_nStartLevel, 1);
    Key(VK_BACK);
    EXPECT_GE(RunUntilState(STATE_TITLE, kChangeMs), 0);
}

TEST_F(FrontEndTest, ARaceWhoseRacersCannotBeFetchedDoesNotStart)
{
    // Unlike the two racing names of the mode test, this one leads to a fetch of racers.
    ASSERT_TRUE(StartOnTitle("[Misc]\nRacingName=Speedy\n"));
    ASSERT_TRUE(ToSelect());
    Click(580, 415);
    Frame();
    ConfirmRacingName();
    // This copy's servers answer nowhere: the racing-data box shows its error frame.
    auto failed = [] {
        // While another state is current the cast gives null and the answer is false, so this can
        // be asked from before the box opens.
        auto* box = dynamic_cast<CGetRacingState*>(g_StateMgr.GetCurrentState());
        return box && box->HasFailed();
    };
    // The limit adds up frame time, and the loop ends at the first frame on which the box has
    // failed.
    for (int waited = 0; waited < 10000 && !failed(); waited += kFrameMs)
        Frame();
    ASSERT_TRUE(failed()) << "the player is told why";
    // The box lies over the mode select, which waits as the paused state and comes back when the
    // box closes.
    EXPECT_EQ(g_StateMgr.GetPausedState()->GetId(), STATE_SELECT);
    Key(VK_ESCAPE);
    // A full second gives a wrongly started race time to show before the state is checked.
    RunFor(1000);
    EXPECT_EQ(CurrentStateId(), STATE_SELECT) << "no race starts";
}
