// The first-game teaching on the play screen: the two pop-up hint logics
// state by state, and in the whole game on the scripted clock the timed
// word-area messages, the hints of a first game and none from the fourth.
#include "game/play/PopupHints.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <vector>

#include "game/play/LetterGrid.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/play/LogicSteps.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/EngineTestWindow.h"

namespace {
// Hints are tested in two ways. Some tests make a lone hint with MakeHint and step its logic with
// RunAt, which sets the game clock and runs the logic once; the others let the scripted player
// play and wait for flags, messages or sprites to turn up. Both ways share the game's globals for
// clock, play step, mouse and input, so the hand-run tests clear the input between cases and set
// the play step again at the end. The number of earlier games and the tips switch decide whether
// hints come at all, and must be set before a game starts.
class PopupHintsTest : public PlayGameFixture {
protected:
    void SetUp() override
    {
        // Zeroed before the base set-up, because starting a game adds one to this count and hints
        // come only while fewer than three games went before.
        g_nNumModeRuns[GM_MAIN] = 0;
        // Pop-up hints come only to a player who keeps the tips on.
        m_Game.KeepTipsOn();
        PlayGameFixture::SetUp();
    }
    void TearDown() override
    {
        // The count is a global, so it is zeroed again to keep this test's games from counting in
        // the next one.
        g_nNumModeRuns[GM_MAIN] = 0;
        PlayGameFixture::TearDown();
    }
    // Goes by type id alone, whatever picture the hint shows; StaticHintOf is the one to use when
    // the picture matters.
    static CSprite* Hint(uint32_t id) { return GetSpriteMgr(g_EngineCore)->FindByTypeId(id); }
    // The fixed-place hint showing that picture, not yet on its way out.
    static CSprite* StaticHintOf(int frame)
    {
        CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
        // A removed sprite can still be in the list, marked SPRITE_DELETE, so the walk has to skip
        // it or an old hint would pass for a live one.
        for (CSprite* sprite = sprites->GetFirstSprite(); sprite; sprite = sprites->GetNextSprite())
            if (sprite->GetId() == SPRITE_STATIC_HINT && sprite->m_nFrame == frame &&
                !(sprite->GetFlags() & SPRITE_DELETE))
                return sprite;
        return nullptr;
    }
    // A hint sprite made apart from the game's frames, its logic run by hand
    // at the game clock's time.
    static CSprite* MakeHint(uint32_t id, int frame, int x, int y)
    {
        // Hints the game made itself are cleared first, so that the lookup by id below finds the
        // new sprite.
        RemoveSpritesById(SPRITE_STATIC_HINT, true);
        RemoveSpritesById(SPRITE_HOVER_HINT, true);
        // This has to be an EXPECT, since ASSERT cannot be used in a function that returns a
        // value; callers check the returned pointer instead. The last argument is the wait before
        // the hint appears, here none.
        EXPECT_TRUE(CreatePopupHint(id, frame, x, y, 0));
        return Hint(id);
    }
    static int RunAt(CSprite* sprite, DWORD time)
    {
        // The logic reads the time from this global, so it is set before the single run. Callers
        // pass rising times, as a real clock would.
        g_nGameTime = time;
        RunSpriteLogic(sprite);
        return sprite->m_pLogic->m_nState;
    }
    // Removal shows as a flag on the sprite, which is why a test can still read its other fields
    // afterwards.
    static bool IsRemoved(const CSprite* sprite) { return (sprite->GetFlags() & SPRITE_DELETE) != 0; }
    // The scripted pointer and the cursor the game reads can disagree in
    // scale after an earlier game in the process: aim, look, and aim again.
    void PointAt(int x, int y)
    {
        m_Player.MoveMouse(x, y);
        m_Game.Frame();
        // The second aim corrects for the scale: if aiming at 400 was read as 320, it aims at 400
        // * 400 / 320 = 500, which then reads as 400. Coordinates of zero are left out because
        // they would be divided by.
        if (g_ptMouse.x > 0 && g_ptMouse.y > 0 && (g_ptMouse.x != x || g_ptMouse.y != y))
            m_Player.MoveMouse(x * x / g_ptMouse.x, y * y / g_ptMouse.y);
        // The corrected position is read only in a further frame. The whole-number division can be
        // off a little, hence the tolerance of 2.
        m_Game.Frame();
        EXPECT_NEAR(g_ptMouse.x, x, 2);
        EXPECT_NEAR(g_ptMouse.y, y, 2);
    }
    // A click or key left over from one case would dismiss the hint of the next. The mouse
    // position is not reset here; each case sets its own.
    static void ClearInput() { g_bClicked = g_bRightClicked = g_bKeyPressed = false; }
};
// The clock at a hint's first run. Its fade-in then ends at 500750, and the times in the cases
// count from there.
constexpr DWORD kStart = 500000;

TEST_F(PopupHintsTest, AStaticHintFadesInHoldsAndLeavesForEachOfItsReasons)
{
    struct CCase {
        const char* what;
        int frame;
        DWORD at;          // ms after it became opaque
        bool click;
        bool onHint;       // the click hits the hint
        int step;
        bool leaves;
    };
    // Most limits are tried from both sides, such as 4999 and 5000 for a click elsewhere. The
    // times start when the hint is opaque, 750 ms after its first run, so 11250 is 12 s after that
    // run and 16250 is 17 s.
    const CCase cases[] = {
        {"holds while nothing happens", 1, 11000, false, false, PLAYSTEP_PLAYING, false},
        {"leaves at its end time", 1, 11250, false, false, PLAYSTEP_PLAYING, true},
        {"a click elsewhere before 5 s is ignored", 1, 4999, true, false, PLAYSTEP_PLAYING, false},
        {"a click elsewhere from 5 s on dismisses it", 1, 5000, true, false, PLAYSTEP_PLAYING, true},
        {"a click on it dismisses it at once", 1, 10, true, true, PLAYSTEP_PLAYING, true},
        {"leaves when play stops", 3, 10, false, false, PLAYSTEP_LEVEL_END, true},
        {"the long hint ignores clicks elsewhere until 12 s", 10, 11999, true, false, PLAYSTEP_PLAYING, false},
        {"the long hint takes them from 12 s", 10, 12000, true, false, PLAYSTEP_PLAYING, true},
        {"the long hint holds beyond 12 s", 10, 16000, false, false, PLAYSTEP_PLAYING, false},
        {"and ends at 17 s", 10, 16250, false, false, PLAYSTEP_PLAYING, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearInput();
        // A case may have left the step at PLAYSTEP_LEVEL_END, which would send the next hint away
        // at once.
        g_nPlayStep = PLAYSTEP_PLAYING;
        CSprite* hint = MakeHint(SPRITE_STATIC_HINT, c.frame, 400, 300);
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->drawFlags & DRAW_HIDDEN) << "made hidden";
        EXPECT_EQ(RunAt(hint, kStart), LOGIC_STATE_APPEARING);
        EXPECT_FALSE(hint->drawFlags & DRAW_HIDDEN);
        // Alpha runs downwards here: 255 is the start of the fade-in, halfway at 375 of 750 ms it
        // is 128, and at the end the translucent flag is dropped altogether.
        EXPECT_EQ(hint->alpha, 255);
        EXPECT_EQ(RunAt(hint, kStart + 375), LOGIC_STATE_APPEARING);
        EXPECT_EQ(hint->alpha, 128);
        EXPECT_EQ(RunAt(hint, kStart + 750), LOGIC_STATE_SHOWN);
        EXPECT_FALSE(hint->drawFlags & DRAW_TRANSLUCENT) << "opaque";
        // Step, click and mouse change only once the hint is shown, so each case tests the holding
        // state and not the fade-in.
        g_nPlayStep = c.step;
        g_bClicked = c.click;
        // The hint's own position is a sure hit, while 5, 5 is far from a hint placed at 400, 300.
        g_ptMouse = c.onHint ? POINT{hint->x, hint->y} : POINT{5, 5};
        DWORD at = kStart + 750 + c.at;
        EXPECT_EQ(RunAt(hint, at), c.leaves ? LOGIC_STATE_LEAVING : LOGIC_STATE_SHOWN);
        ClearInput();
        if (!c.leaves)
            continue;
        // The fade-out takes 250 ms: at 249 the sprite is still there, at 250 it is marked for
        // removal.
        RunAt(hint, at + 249);
        EXPECT_FALSE(IsRemoved(hint)) << "fading out";
        RunAt(hint, at + 250);
        EXPECT_TRUE(IsRemoved(hint));
    }
    // The cases wrote to the play step by hand, so it is brought back in line with Step() before
    // the game runs on.
    g_nPlayStep = Step();
}

TEST_F(PopupHintsTest, AHoverHintFollowsTheMouseAndLeavesAtInputOrDistance)
{
    struct CCase {
        const char* what;
        POINT mouse;       // where the mouse goes once the hint shows
        bool key;
        DWORD at;          // ms after it became opaque
        bool leaves;
    };
    // The limit is 32 px on each axis, measured from where the hint was made at 300, 400: a mouse
    // at 332, 432 keeps it, and one more pixel on either axis ends it. The last case is 15250 +
    // 750 = 16000 ms after the first run.
    const CCase cases[] = {
        {"stays while the mouse is near", {332, 432}, false, 1000, false},
        {"leaves 33 px away in x", {333, 400}, false, 1000, true},
        {"leaves 33 px away in y", {300, 367}, false, 1000, true},
        {"leaves at a key", {300, 400}, true, 1000, true},
        {"leaves after 16 s", {300, 400}, false, 15250, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearInput();
        g_nPlayStep = PLAYSTEP_PLAYING;
        // The mouse must be at the hint's place before the first run, or the hint goes without
        // ever showing, as the end of this test checks.
        g_ptMouse = {300, 400};
        CSprite* hint = MakeHint(SPRITE_HOVER_HINT, 8, 300, 400);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(RunAt(hint, kStart), LOGIC_STATE_APPEARING);
        EXPECT_EQ(hint->y, 370) << "above the mouse";
        EXPECT_EQ(RunAt(hint, kStart + 750), LOGIC_STATE_SHOWN);
        g_ptMouse = c.mouse;
        g_bKeyPressed = c.key;
        EXPECT_EQ(RunAt(hint, kStart + 750 + c.at), c.leaves ? LOGIC_STATE_LEAVING : LOGIC_STATE_SHOWN);
        // The hint keeps to the mouse, 30 px above it, even in the run in which it starts to
        // leave.
        EXPECT_EQ(hint->x, c.mouse.x);
        EXPECT_EQ(hint->y, c.mouse.y - 30);
    }
    ClearInput();
    // The mouse left the button while the hint waited: it is gone at once.
    g_ptMouse = {300, 400};
    CSprite* late = MakeHint(SPRITE_HOVER_HINT, 9, 300, 400);
    ASSERT_NE(late, nullptr);
    // Moved 33 px away before the first run, so the hint is removed while still hidden, with no
    // fade.
    g_ptMouse = {300, 433};
    RunAt(late, kStart);
    EXPECT_TRUE(IsRemoved(late));
    EXPECT_TRUE(late->drawFlags & DRAW_HIDDEN);
    g_nPlayStep = Step();
}

TEST_F(PopupHintsTest, TheFirstLevelWelcomesAfterTwoSecondsAndNudgesAnUnsentWord)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    ASSERT_TRUE(m_Game.RunUntil([] { return g_WordArea.IsMessageShowing(); }, 5000));
    // The welcome is timed from the start of the playing step, and the tolerance leaves room for
    // whole frames.
    EXPECT_NEAR(static_cast<double>(Play()->GetStepTime()), 2000.0, 60.0);
    EXPECT_EQ(std::string(g_WordArea.GetMessage()), GetText("ZUF_WAMSG_WELCOME"));
    EXPECT_TRUE(Play()->GetFlag(CPlayState::FLAG_WELCOME));

    // A word typed and left unsent: after 5 s the strip says how to send it.
    std::vector<std::string> words = m_Player.FindWords();
    ASSERT_FALSE(words.empty());
    // Waiting for the welcome to end makes sure that a message seen later is the reminder and not
    // the welcome.
    ASSERT_TRUE(m_Game.RunUntil([] { return !g_WordArea.IsMessageShowing(); }, 8000)) << "the welcome ends";
    // Only the letters are typed and the word is not sent; the check below makes sure it is one
    // the game would accept as new, so the reminder has a reason to come.
    for (char letter : words.back())
        m_Player.PressKey(letter);
    ASSERT_TRUE(g_WordArea.IsNewValidWord());
    // Taken after the last letter, because the 5 s are measured from there.
    DWORD typed = g_nGameTime;
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetFlag(CPlayState::FLAG_SUBMIT_WORD); }, 15000));
    EXPECT_NEAR(static_cast<double>(g_nGameTime - typed), 5000.0, 40.0);
    EXPECT_TRUE(g_WordArea.IsMessageShowing());
    EXPECT_EQ(std::string(g_WordArea.GetMessage()), GetText("ZUF_WAMSG_SUBMIT_WORD"));
}

TEST_F(PopupHintsTest, EachModeWelcomesItsLevelOnceAfterASecond)
{
    struct CCase {
        int mode, level;
        const char* key;  // null: a numbered text with the level in it
    };
    const CCase cases[] = {
        {GM_MAIN, 2, nullptr},
        {GM_MAIN, 3, "ZUS_WAMSG_WELCOME_DUEL"},  // every third level is a duel
        {GM_RACING, 1, "ZUF_WAMSG_RACING_INTRO"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        // Set before every new game although only the race needs it; a race must find its name
        // when it starts.
        std::strcpy(g_szRacingName, "#vimbo");  // races the built-in recordings
        NewGame(c.mode, c.level);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
        ASSERT_TRUE(m_Game.RunUntil([] { return g_WordArea.IsMessageShowing(); }, 5000));
        EXPECT_NEAR(static_cast<double>(Play()->GetStepTime()), 1000.0, 40.0);
        std::string shown = g_WordArea.GetMessage();
        // A numbered text is checked only for containing the level's number, \"2\" for level 2, so
        // its wording may change freely.
        if (c.key)
            EXPECT_EQ(shown, GetText(c.key));
        else
            EXPECT_NE(shown.find(std::to_string(c.level)), std::string::npos) << shown;
        EXPECT_TRUE(Play()->GetFlag(CPlayState::FLAG_WELCOME));
    }
}

// Every hint of a fixed place, in the main mode and in the duel, lies over
// no control of the play screen (nor the letter row) and, when it names a
// control, reaches to within a few pixels of it: it points at it.
TEST_F(PopupHintsTest, EveryFixedHintCoversNoControlAndPointsAtTheOneItNames)
{
    struct SModeHints {
        int level, mode;
        std::vector<std::pair<int, uint32_t>> hints;  // frame, the control it names (0: a panel)
    };
    // Level 3 of the main mode is played as a duel, which is why every game is started as GM_MAIN
    // and the mode is then compared with the one expected.
    const SModeHints modes[] = {
        {1, GM_MAIN, {{1, 0}, {2, CONTROL_HINT}, {3, CONTROL_SHUFFLE}, {4, CONTROL_NEXT_LEVEL}, {10, 0}}},
        {3, GM_WORDDUEL, {{5, 0}, {6, 0}, {7, CONTROL_FREE_WORD}}},
    };
    CImageSet* pictures = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS)->FindSet(kPopupHintSet);
    ASSERT_NE(pictures, nullptr);
    for (const SModeHints& m : modes) {
        NewGame(GM_MAIN, m.level);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
        ASSERT_EQ(g_nGameMode, m.mode);
        // The rectangles are copied out first, so the checks below do not depend on walking the
        // control list again.
        std::vector<std::pair<uint32_t, RECT>> controls;
        CZubGuiMgr* list = Play()->GetControlList();
        for (CZubGuiControl* c = list->GetFirst(); c; c = list->GetNext())
            controls.push_back({c->m_nId, RECT{c->m_nLeft, c->m_nTop, c->m_nRight, c->m_nBottom}});
        // The letter row, clicked tile by tile, as long as it may grow.
        const int row = CLetterGrid::kTrayRowWidth / 2, half = CLetterGrid::kTileWidth / 2;
        // The row gets id 0, which no hint can name: 0 stands for a panel and is never looked up
        // as a target.
        controls.push_back({0, RECT{CLetterGrid::kRowX - row, CLetterGrid::kRowY - half, CLetterGrid::kRowX + row,
                                    CLetterGrid::kRowY + half}});
        for (const auto& [frame, named] : m.hints) {
            const CImage* image = pictures->GetImage(frame);
            ASSERT_NE(image, nullptr) << frame;
            const SHintPlace at = GetStaticHintPlace(frame);
            // The place is the picture's centre and the edges are inclusive. A picture 190 wide
            // placed at x 702 covers columns 607 to 796, inside the screen's last column 799.
            const int left = at.x - image->GetWidth() / 2, top = at.y - image->GetHeight() / 2;
            const RECT hint{left, top, left + image->GetWidth() - 1, top + image->GetHeight() - 1};
            EXPECT_GE(hint.left, 0) << "hint " << frame;
            EXPECT_LE(hint.right, 799) << "hint " << frame;
            EXPECT_LE(hint.bottom, 599) << "hint " << frame;
            const RECT* target = nullptr;
            for (const auto& [id, r] : controls) {
                // One free side is enough to be apart. Since the edges are inclusive, a hint
                // ending in column 100 overlaps a control starting in column 100 and is clear of
                // one starting in 101.
                const bool apart = hint.right < r.left || hint.left > r.right || hint.bottom < r.top || hint.top > r.bottom;
                // The named control is included here: a hint must point at it without covering it.
                EXPECT_TRUE(apart) << "hint " << frame << " covers control " << id;
                if (named && id == named)
                    target = &r;
            }
            if (!named)
                continue;
            ASSERT_NE(target, nullptr) << "hint " << frame << " names control " << named;
            // The nearest of the hint's own pixels to the control it names.
            int nearest = 1 << 20;
            // Every drawn pixel is measured, because the part that points may be anywhere in the
            // picture. The starting value is larger than any distance on the screen, so a picture
            // with no drawn pixel fails.
            for (int y = 0; y < image->GetHeight(); ++y)
                for (int x = 0; x < image->GetWidth(); ++x) {
                    // Pixels of this colour are not part of the drawing; counting them would
                    // measure from the picture's box and not from what the player sees.
                    if (PixelAt(image->GetSurface(), x, y) == 0xFF00FF)
                        continue;
                    // Each distance is 0 when the pixel lies within the control's span on that
                    // axis. The larger of the two counts, so 5 across and 9 down make 9, within
                    // the limit of 12.
                    const int dx = std::max({target->left - (left + x), 0, left + x - target->right});
                    const int dy = std::max({target->top - (top + y), 0, top + y - target->bottom});
                    nearest = std::min(nearest, std::max(dx, dy));
                }
            EXPECT_LE(nearest, 12) << "hint " << frame << " points at control " << named;
        }
    }
}

TEST_F(PopupHintsTest, AFirstGameShowsTheWordListHintAndAFourthGameShowsNone)
{
    struct CCase {
        int runsBefore;
        bool tipsOff;
        bool shown;
    };
    // Two earlier games still bring the hint and three do not; with the tips off it stays away
    // even in the first game.
    for (const CCase c : {CCase{0, false, true}, CCase{2, false, true}, CCase{3, false, false}, CCase{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << "games before " << c.runsBefore << ", tips off " << c.tipsOff);
        // Both globals must be set before NewGame, which counts the new game itself, as the check
        // below shows.
        g_nNumModeRuns[GM_MAIN] = c.runsBefore;
        g_bNeverDoGameHints = c.tipsOff;
        NewGame(GM_MAIN, 1);
        EXPECT_EQ(g_nNumModeRuns[GM_MAIN], c.runsBefore + 1);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
        // The hint is made in the frame that accepts the first word.
        ASSERT_TRUE(m_Player.PlayUntil([] { return SpriteExists(SPRITE_STATIC_HINT) || g_WordArea.GetWordsAccepted() >= 1; }, 20000));
        // One more frame lets the results of the accepted word settle before they are read.
        m_Game.Frame();
        EXPECT_EQ(g_WordArea.GetWordsAccepted(), 1);
        EXPECT_EQ(Play()->GetFlag(CPlayState::FLAG_HINT_1), c.shown);
        // An ASSERT, because the lines below use the hint's sprite and need it to exist.
        ASSERT_EQ(SpriteExists(SPRITE_STATIC_HINT), c.shown);
        if (!c.shown)
            continue;
        CSprite* hint = Hint(SPRITE_STATIC_HINT);
        EXPECT_EQ(hint->m_nFrame, 1);
        EXPECT_EQ(hint->x, 702);
        // It waits a second before it fades in.
        DWORD made = g_nGameTime;
        EXPECT_TRUE(hint->drawFlags & DRAW_HIDDEN);
        ASSERT_TRUE(m_Game.RunUntil([hint] { return !(hint->drawFlags & DRAW_HIDDEN); }, 2000));
        EXPECT_NEAR(static_cast<double>(g_nGameTime - made), 1000.0, 40.0);
        // It goes by itself after 12 s and never comes again in this game.
        ASSERT_TRUE(m_Game.RunUntil([] { return !SpriteExists(SPRITE_STATIC_HINT); }, 13500));
        m_Game.RunFor(500);
        // Another hint may be up by now; only the word-list picture, frame 1, must not come back.
        // The left side also keeps the lookup from being used when there is no hint.
        EXPECT_FALSE(SpriteExists(SPRITE_STATIC_HINT) && Hint(SPRITE_STATIC_HINT)->m_nFrame == 1);
    }
    // Later tests expect the tips to be on, and this switch is a global.
    g_bNeverDoGameHints = false;
}

TEST_F(PopupHintsTest, TheHintButtonsHintWaitsForAWordAfterTheShuffleHint)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    // The player stops after three words, since the shuffle hint comes only when nothing is played
    // for a while.
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_WordArea.GetWordsAccepted() >= 3; }, 60000));
    // Idle after three words: the shuffle hint comes (the word-list hint first goes) and the shuffle button blinks.
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetFlag(CPlayState::FLAG_HINT_3); }, 30000));
    CZubGuiControl* shuffle = Play()->GetControlList()->FindControl(CONTROL_SHUFFLE);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_TRUE(shuffle->IsBlinking());
    // However long the player idles, the same word count must not bring a second hint.
    m_Game.RunFor(30000);
    EXPECT_FALSE(Play()->GetFlag(CPlayState::FLAG_HINT_2)) << "not at the word count of the shuffle hint";
    // The fourth word is what the next hint was waiting for. It then takes more than 10 s without
    // a word, and 12 s of waiting leaves room for that.
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetFlag(CPlayState::FLAG_HINT_2); }, 12000));
    EXPECT_GE(g_WordArea.GetTimeSinceLastWord(), 10001u);
    CZubGuiControl* hint = Play()->GetControlList()->FindControl(CONTROL_HINT);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsBlinking());
}

TEST_F(PopupHintsTest, HoverHintsOverTheBackspaceButtonComeThreeTimesAtMost)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    CZubGuiControl* backspace = Play()->GetControlList()->FindControl(CONTROL_BACKSPACE);
    ASSERT_NE(backspace, nullptr);
    int shown = 0;
    for (int visit = 0; visit < 5; ++visit) {
        // The middle of the button, so the small error PointAt allows cannot miss it.
        PointAt((backspace->m_nLeft + backspace->m_nRight) / 2, (backspace->m_nTop + backspace->m_nBottom) / 2);
        m_Game.RunFor(100);
        // Adds 1 for a visit that brought a hint and 0 for one that did not, so five visits should
        // end at 3.
        shown += SpriteExists(SPRITE_HOVER_HINT);
        m_Player.MoveMouse(400, 100);
        // The old hint must be gone before the next visit, or it would be counted a second time.
        ASSERT_TRUE(m_Game.RunUntil([] { return !SpriteExists(SPRITE_HOVER_HINT); }, 2000));
    }
    EXPECT_EQ(shown, 3);
}
TEST_F(PopupHintsTest, AHintGoesOrNeverShowsOnceWhatItAsksForIsDone)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    // Fills the meter again and again until the player's share of the picture is 100. The limit of
    // 400 ends the loop if the share stops growing.
    const auto completePicture = [this] {
        for (int piece = 0; piece < 400 && g_PuzzleView.GetPercent(PIECE_PLAYER) < 100; ++piece)
            Command(CMD_PLAY_METER_FULL, 1);
    };
    struct CCase {
        const char* what;
        int frame;
        std::function<void()> done;
    };
    // Each action does what the hint asks for, or makes it pointless, without ending the level.
    const CCase cases[] = {
        {"the shuffle hint, after a shuffle", 3, [this] { m_Player.PressKey(VK_SPACE); }},
        {"the hint button's hint, after a hint", 2, [this] { m_Player.PressKey(VK_INSERT); }},
        {"the free word's hint, once the word is spent", 7, [] { g_nFreeWords = 0; }},
        {"the nearly-there hint, once the picture is whole", 10, completePicture},
    };
    // Four cases in two rounds make eight levels: first with the hint already shown, then with it
    // still waiting.
    for (bool beforeItShows : {false, true}) {
        for (const CCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (beforeItShows ? ", done while it waits" : ""));
            // Each case plays a level of its own.
            NewGame(GM_MAIN, 1);
            ASSERT_TRUE(WaitForWordPlay(15000));
            // Gives the free word's hint something to point to, so that spending the word in its
            // case is what sends it away.
            g_nFreeWords = 1;
            // Any hint the game has made by itself is cleared, leaving only the one under test.
            RemoveSpritesById(SPRITE_STATIC_HINT, true);
            // With 2000 the hint waits hidden for two seconds, which leaves time to act before it
            // would show.
            ASSERT_TRUE(CreatePopupHint(SPRITE_STATIC_HINT, c.frame, 400, 300, beforeItShows ? 2000 : 0));
            const int frame = c.frame;
            if (!beforeItShows) {
                ASSERT_TRUE(m_Game.RunUntil([frame] {
                    return StaticHintOf(frame) && StaticHintOf(frame)->m_pLogic->m_nState == LOGIC_STATE_SHOWN;
                }, 2000));
                // A second of holding shows that the hint does not leave by itself, so its going
                // below is due to the action.
                m_Game.RunFor(1000);
                ASSERT_NE(StaticHintOf(frame), nullptr) << "it holds while nothing is done";
            }
            c.done();
            // A static hint also leaves when play stops, so the level must still be running or the
            // test would pass for the wrong reason.
            ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
            bool seen = false;
            // The condition also takes notes: each time it is tried it records whether the hint
            // was visible, so even a brief showing is caught. A hint that is gone or on its way
            // out ends the wait.
            EXPECT_TRUE(m_Game.RunUntil([&] {
                CSprite* hint = StaticHintOf(frame);
                seen = seen || (hint && !(hint->drawFlags & DRAW_HIDDEN));
                return hint == nullptr || hint->m_pLogic->m_nState == LOGIC_STATE_LEAVING;
            }, beforeItShows ? 2500 : 400)) << "it goes";
            if (beforeItShows) {
                EXPECT_FALSE(seen) << "it never showed";
            }
        }
    }
}

TEST_F(PopupHintsTest, TheShuffleHintNeverComesOnceEveryListedWordIsFound)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    // Two words are played normally first, so the game has a last word from which the idle time
    // can run.
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_WordArea.GetWordsAccepted() >= 2; }, 60000));
    // The rest of the list found at once, as by a player who knew it.
    for (int length = g_WordListPanel.GetShortest(); length <= g_WordListPanel.GetLongest(); ++length) {
        const CWordListGroup& group = g_WordListPanel.GetGroup(length);
        for (int i = 0; i < group.m_nCount; ++i)
            g_WordListPanel.MarkFound(group.m_Words[i].m_szWord, CWordListPanel::kFoundByPlayer, true, nullptr);
    }
    // Makes sure that the list really is complete; otherwise a missing hint would prove nothing.
    ASSERT_EQ(g_WordListPanel.CountFound(), g_WordListPanel.CountWords());
    // Idle long after the last word: the shuffle hint would be due.
    m_Game.RunFor(25000);
    ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
    EXPECT_FALSE(Play()->GetFlag(CPlayState::FLAG_HINT_3));
    // A different static hint may be showing, so only the shuffle picture, frame 3, is ruled out.
    EXPECT_FALSE(SpriteExists(SPRITE_STATIC_HINT) && Hint(SPRITE_STATIC_HINT)->m_nFrame == 3);
    CZubGuiControl* shuffle = Play()->GetControlList()->FindControl(CONTROL_SHUFFLE);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_FALSE(shuffle->IsBlinking());
}

}  // namespace
