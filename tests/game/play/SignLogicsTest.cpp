// The signs, the flying object and the score numbers, state by state on the
// game clock, run by hand on the play screen of the whole game.
#include "game/play/SignLogics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/play/EndPanels.h"
#include "game/play/LogicSteps.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/ScoreNumberLogics.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Motion.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/win32/Messages.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {
// Game time the tests start from. They set the clock by hand to this value plus an offset, and it
// is large enough that a time just before the start, such as kStart - 10, does not wrap the
// unsigned DWORD.
constexpr DWORD kStart = 700000;
// One id shared by the sprites Make creates, so a single RemoveSpritesById call clears a case's
// sprites before the next case begins.
constexpr uint32_t kTestSprite = 4242;

// Helpers for running one sprite's logic by hand: Make creates the sprite, RunAt moves the game
// clock and runs its logic once, and IsRemoved and Posted read what came of it. Between those
// calls the game's own frames do not run unless a test asks for them through m_Game, so states can
// be checked to the millisecond.
class SignLogicsTest : public PlayGameFixture {
protected:
    void TearDown() override
    {
        // The tests write the play step and the input flags directly, so they are put back before
        // the base class takes the game down.
        g_nPlayStep = Step();
        g_bClicked = g_bKeyPressed = false;
        PlayGameFixture::TearDown();
    }
    static CSpriteMgr* Sprites() { return GetSpriteMgr(g_EngineCore); }
    // A failed creation is recorded but does not end the test here, because a helper that returns
    // a value cannot use ASSERT; callers check the returned pointer themselves.
    static CSprite* Make(const char* logic, int x = 400, int y = 300)
    {
        CSprite* sprite = Sprites()->CreateSpriteByLogicName(kTestSprite, x, y, 1500, logic, 0);
        EXPECT_NE(sprite, nullptr) << logic;
        return sprite;
    }
    // Runs the logic exactly once at the given time and returns the state it is left in. The time
    // may jump by any amount between calls. The sprite must have a logic, since its state is read
    // without a check.
    static int RunAt(CSprite* sprite, DWORD time)
    {
        g_nGameTime = time;
        RunSpriteLogic(sprite);
        return sprite->m_pLogic->m_nState;
    }
    // Tests the delete mark rather than the sprite's absence, so a sprite can still be inspected
    // after its logic has asked to go.
    static bool IsRemoved(const CSprite* sprite) { return (sprite->GetFlags() & SPRITE_DELETE) != 0; }
    // The play commands posted since the last call, as (command, lParam).
    std::vector<std::pair<DWORD, LPARAM>> Posted()
    {
        std::vector<std::pair<DWORD, LPARAM>> posted;
        MSG msg;
        // Using WM_COMMAND as both ends of the filter leaves other messages in the queue.
        // PM_REMOVE drains what it reads, so a call whose result is dropped serves to discard
        // older commands.
        while (PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            posted.emplace_back(static_cast<DWORD>(msg.wParam), msg.lParam);
        return posted;
    }
};

// Walks each sign through fade in, hold and fade out, checking the last millisecond before a
// change and the millisecond of the change. For the first row the sign is opaque at 700750, still
// shown at 704749, fading out at 704750 with the click, present at 704999 and removed at 705000.
TEST_F(SignLogicsTest, SignsFadeInHoldUntilTheirMomentAndFadeOut)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    using Posts = std::vector<std::pair<DWORD, LPARAM>>;
    struct CCase {
        const char* what;
        const char* logic;
        int step;
        DWORD fadeIn;          // ms to opaque
        DWORD leaveAfter;      // ms held before it leaves (with input at that time when input is set)
        bool input;
        DWORD fadeOut;
        Posts posts;
    };
    // A leaveAfter of 0 means the sign starts to leave on the next run at the very time it became
    // opaque. A case without input leaves by time or by step alone.
    const CCase cases[] = {
        {"a sign posts its command at input", "SignLogic", PLAYSTEP_PLAYING, 750, 4000, true, 250, {{44444, 7}}},
        {"the fade-in-out sign takes its creator's times", "FadeInOutSignLogic", PLAYSTEP_PLAYING, 500, 100, true, 500, {}},
        {"level up holds 3.5 s in the round-over step", "LevelUpSignLogic", PLAYSTEP_ROUND_OVER, 750, 3500, false, 250,
         {{CMD_PLAY_SET_STEP, PLAYSTEP_NEXT_LEVEL}}},
        {"level up leaves at input", "LevelUpSignLogic", PLAYSTEP_ROUND_OVER, 750, 900, true, 250,
         {{CMD_PLAY_SET_STEP, PLAYSTEP_NEXT_LEVEL}}},
        {"level up elsewhere goes at once, posting nothing", "LevelUpSignLogic", PLAYSTEP_PLAYING, 750, 0, false, 250, {}},
        {"game over holds until input", "GameOverSignLogic", PLAYSTEP_GAME_OVER, 750, 60000, true, 250,
         {{CMD_PLAY_STEP_LATER, PLAYSTEP_END}}},
        {"game over in the end step posts nothing", "GameOverSignLogic", PLAYSTEP_END, 750, 0, false, 250, {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops commands left from the game or the case before, so the comparison at the end sees
        // this sign's posts alone.
        Posted();
        g_nPlayStep = c.step;
        g_bClicked = false;
        CSprite* sign = Make(c.logic);
        ASSERT_NE(sign, nullptr);
        sign->m_pLogic->m_anParams[SIGN_PARAM_COMMAND] = 44444;
        sign->m_pLogic->m_anParams[SIGN_PARAM_LPARAM] = 7;
        // The two fade times matter to FadeInOutSignLogic, whose fade starts 100 ms after kStart.
        // The other signs get them too but time their fade from their first run, as the expected
        // opaque time shows.
        sign->m_pLogic->m_anParams[SIGN_PARAM_FADE_START] = kStart + 100;
        sign->m_pLogic->m_anParams[SIGN_PARAM_FADE_END] = kStart + 100 + c.fadeIn;
        // For FadeInOutSignLogic this gives 700000 + 500 + 100 = 700600, the same as its fade end
        // parameter. For the 750 ms signs it gives 700750.
        DWORD opaque = kStart + c.fadeIn + (std::strcmp(c.logic, "FadeInOutSignLogic") == 0 ? 100 : 0);
        EXPECT_EQ(RunAt(sign, kStart), LOGIC_STATE_FADE_IN);
        EXPECT_EQ(RunAt(sign, opaque - 1), LOGIC_STATE_FADE_IN);
        EXPECT_EQ(RunAt(sign, opaque), LOGIC_STATE_SHOWN);
        // With no hold there is no earlier moment to check: opaque - 1 still belongs to the fade
        // in.
        if (c.leaveAfter > 0) {
            EXPECT_EQ(RunAt(sign, opaque + c.leaveAfter - 1), LOGIC_STATE_SHOWN) << "holds";
        }
        g_bClicked = c.input;
        EXPECT_EQ(RunAt(sign, opaque + c.leaveAfter), LOGIC_STATE_FADE_OUT);
        // The click lasts for one run, so the sign has to carry on leaving by its own state and
        // not by input that is still held.
        g_bClicked = false;
        RunAt(sign, opaque + c.leaveAfter + c.fadeOut - 1);
        EXPECT_FALSE(IsRemoved(sign));
        RunAt(sign, opaque + c.leaveAfter + c.fadeOut);
        EXPECT_TRUE(IsRemoved(sign));
        // Compares everything posted over the sign's whole life, so a command posted twice fails
        // just as a missing one does.
        EXPECT_EQ(Posted(), c.posts);
        RemoveSpritesById(kTestSprite, true);
    }
}

// Here the game time is left alone and g_nFrameTime is what advances the blink, so each run of the
// logic counts as one 50 ms frame.
TEST_F(SignLogicsTest, AttentionFlashesBlinkInTheirPhases)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    struct CCase {
        const char* logic;
        std::vector<bool> shown;  // after each 50 ms frame, the first run included
    };
    // Frames of 50 ms: the attention flash hides 750 ms and shows 250 ms; the
    // click prompt hides its first frame only, then shows 1250 ms and hides 250 ms.
    auto phases = [](std::initializer_list<std::pair<bool, int>> runs) {
        // Spells out run lengths as one entry per frame: {false, 15}, {true, 5} becomes fifteen
        // hidden frames followed by five shown ones.
        std::vector<bool> out;
        for (auto [shown, frames] : runs)
            out.insert(out.end(), frames, shown);
        return out;
    };
    // At 50 ms a frame, 15 and 5 frames are the 750 ms hidden and 250 ms shown of the first flash;
    // 25 and 5 are the 1250 ms and 250 ms of the second. Both rows run past one full cycle, so the
    // repeat is checked as well.
    const CCase cases[] = {
        {"AttentionFlashLogic", phases({{false, 15}, {true, 5}, {false, 15}, {true, 5}})},
        {"AttentionContinueFlashLogic", phases({{false, 1}, {true, 25}, {false, 5}, {true, 25}})},
    };
    const DWORD oldFrame = g_nFrameTime;
    g_nFrameTime = 50;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.logic);
        CSprite* flash = Make(c.logic);
        ASSERT_NE(flash, nullptr);
        std::vector<bool> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            RunSpriteLogic(flash);
            // Read after the logic has run, so the first entry is the effect of the first frame
            // and not the state at creation.
            shown.push_back(!(flash->drawFlags & DRAW_HIDDEN));
        }
        EXPECT_EQ(shown, c.shown);
        RemoveSpritesById(kTestSprite, true);
    }
    // The frame time is a global of the running game, so the earlier value goes back.
    g_nFrameTime = oldFrame;
}

TEST_F(SignLogicsTest, TheFreezeIndicatorBurstsIntoSixteenPiecesThatEachFreeTheirMotionsOnce)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    // The pieces end on their own, or are removed while flying; either way
    // each frees its motions once (the sanitizer build sees a second free).
    for (bool removedEarly : {false, true}) {
        SCOPED_TRACE(removedEarly ? "removed early" : "ended");
        // In the round-over step the blocker is no longer frozen, which is the condition the
        // indicator reacts to.
        g_nPlayStep = PLAYSTEP_ROUND_OVER;
        CSprite* indicator = Make("BlockerFreezeLogic");
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(RunAt(indicator, g_nGameTime), LOGIC_STATE_HIDDEN);
        // Forces the shown state, as if a freeze had been on. The next run finds it over, hides
        // the indicator and throws out the pieces; a run from the hidden state would have nothing
        // to burst.
        indicator->m_pLogic->m_nState = LOGIC_STATE_SHOWN;
        EXPECT_EQ(RunAt(indicator, g_nGameTime), LOGIC_STATE_HIDDEN) << "the freeze is over";
        // Takes the indicator away before counting. The pieces have an id of their own, 3203, and
        // stay.
        RemoveSpritesById(kTestSprite, true);
        int pieces = 0;
        for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite())
            pieces += s->GetId() == 3203;
        EXPECT_EQ(pieces, 16);
        // Lets the real game loop fly the pieces for a while. All sixteen must still exist
        // afterwards, since the early removal expects to remove that many.
        m_Game.RunFor(300);
        if (removedEarly)
            EXPECT_EQ(RemoveSpritesById(3203, true), 16);
        else
            EXPECT_TRUE(m_Game.RunUntil([] { return !SpriteExists(3203); }, 2000));
    }
}

TEST_F(SignLogicsTest, TheGameOverShadowFollowsItsSignAndGoesWithIt)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    g_nPlayStep = PLAYSTEP_GAME_OVER;
    CSprite* sign = Make("GameOverSignLogic", 300, 200);
    ASSERT_NE(sign, nullptr);
    // The first run of the sign creates its shadow, so the shadow can be looked up only after it.
    RunAt(sign, kStart);
    CSprite* shadow = Sprites()->FindByTypeId(906);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->m_nDepth, sign->m_nDepth - 1);
    struct CCase {
        DWORD at;
        int alpha;
    };
    // The sign is more transparent than the shadow early in its fade in.
    for (CCase c : {CCase{kStart + 100, 221}, CCase{kStart + 700, 150}, CCase{kStart + 800, 150}}) {
        // The sign runs first so that the shadow follows the alpha of the same moment and not that
        // of the run before.
        RunAt(sign, c.at);
        RunAt(shadow, c.at);
        EXPECT_EQ(shadow->x, 305);
        EXPECT_EQ(shadow->y, 205);
        EXPECT_EQ(shadow->alpha, c.alpha) << c.at;
    }
    EXPECT_EQ(shadow->clip.right, 799);
    EXPECT_EQ(shadow->clip.bottom, 453);
    // A key counts as input just as a click does. The shadow goes as soon as the sign starts to
    // leave, while the sign itself still has its fade out ahead.
    g_bKeyPressed = true;
    RunAt(sign, kStart + 900);
    EXPECT_TRUE(IsRemoved(shadow));
    // Clears the sign's command from the queue so it is not left behind for the game to act on.
    Posted();
}

TEST_F(SignLogicsTest, AFlyingObjectFollowsItsMotionAndEndsOnTimeOrBelowTheScreen)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    for (bool falls : {false, true}) {
        SCOPED_TRACE(falls ? "falls off the screen" : "lands");
        Posted();
        CSprite* flyer = Make("FlyingObjectLogic", 100, 100);
        ASSERT_NE(flyer, nullptr);
        auto* arc = new CArcMotion();
        // Both arcs start at (100, 100) and take 1000 ms. The landing one ends at y 300, on the
        // screen; the falling one ends at y 900, well below it, and so can be cut off before its
        // time is up.
        ASSERT_TRUE(arc->Init(kStart, 100, 100, 500, falls ? 900 : 300, 1000, 0, 100, true, true));
        CLogic& logic = *flyer->m_pLogic;
        // The logic takes over the motion through this integer parameter and frees it in its
        // ending state, so the test must not delete the arc itself.
        logic.m_anParams[FLY_PARAM_MOTION] = reinterpret_cast<intptr_t>(arc);
        logic.m_anParams[FLY_PARAM_START] = kStart;
        logic.m_anParams[FLY_PARAM_DURATION] = 1000;
        logic.m_anParams[SIGN_PARAM_COMMAND] = 44445;
        RunAt(flyer, kStart);
        EXPECT_TRUE(flyer->GetFlags() & SPRITE_ENDING_CALL) << "its motion is freed when it ends";
        RunAt(flyer, kStart + 900);
        EXPECT_GT(flyer->x, 100);
        // At 900 ms the landing object must still be alive, while the falling one must be gone
        // exactly if it has passed y 650.
        EXPECT_EQ(IsRemoved(flyer), falls && flyer->y > 650);
        RunAt(flyer, kStart + 1000);
        EXPECT_TRUE(IsRemoved(flyer));
        using Posts = std::vector<std::pair<DWORD, LPARAM>>;
        // The lParam is 0 because the test sets the command and leaves the lParam parameter alone.
        const Posts expected = falls ? Posts{} : Posts{{44445, 0}};
        EXPECT_EQ(Posted(), expected) << "only a landing posts";
        // The engine's ending call frees the motion; a second call finds none.
        for (int call = 0; call < 2; ++call) {
            // Plays the engine's part by setting the ending state by hand. The parameter must be
            // zero after the first call, which is what keeps a second call from freeing the motion
            // again.
            logic.m_nState = LOGIC_STATE_ENDING;
            RunSpriteLogic(flyer);
            EXPECT_EQ(logic.m_anParams[FLY_PARAM_MOTION], 0);
        }
        RemoveSpritesById(kTestSprite, true);
    }
}

TEST_F(SignLogicsTest, AScoreNumberLaysOutItsDigitsAndSpinsThoseThatChange)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    struct CCase {
        int digits;
        int made;  // digit sprites
    };
    // A digit count beyond the number's text is cut to what it holds.
    for (CCase c : {CCase{5, 5}, CCase{0, 1}, CCase{40, kMaxScoreDigits}}) {
        SCOPED_TRACE(c.digits);
        // Clears digits already on the screen, whoever made them, since the search below picks out
        // digit sprites by their logic and cannot tell whose they are.
        RemoveSpritesById(kScoreDigitSprite, true);
        CSprite* number = Make("ScoreNumberLogic", 400, 100);
        ASSERT_NE(number, nullptr);
        number->m_pLogic->m_anParams[SCORE_PARAM_VALUE] = 42;
        number->m_pLogic->m_anParams[SCORE_PARAM_DIGITS] = c.digits;
        RunAt(number, kStart);
        std::vector<CSprite*> digits;
        for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite())
            if (s->m_pLogic && s->m_pLogic->m_pfnLogic == ScoreDigitLogic && !IsRemoved(s))
                digits.push_back(s);
        ASSERT_EQ(static_cast<int>(digits.size()), c.made);
        // Sorts left to right so that index i matches character i of the number's text, whatever
        // order the sprite manager lists them in.
        std::sort(digits.begin(), digits.end(), [](CSprite* a, CSprite* b) { return a->x < b->x; });
        // Digits are 31 pixels apart and centred on the number's x. Five digits start at 400 - 155
        // / 2 + 15 = 338 and end at 462; a single digit lands on 400 itself.
        EXPECT_EQ(digits.front()->x, 400 - (c.made * 31) / 2 + 15);
        EXPECT_EQ(digits.back()->x - digits.front()->x, (c.made - 1) * 31);
        for (CSprite* digit : digits)
            EXPECT_EQ(digit->m_pLogic->m_nState, kScoreDigitIdle);
        if (c.made == 5) {
            EXPECT_STREQ(reinterpret_cast<const char*>(number->m_pLogic->m_pBuffer.get()), "00042");
            number->m_pLogic->m_anParams[SCORE_PARAM_VALUE] = 1049;
            RunAt(number, kStart + 1000);
            EXPECT_STREQ(reinterpret_cast<const char*>(number->m_pLogic->m_pBuffer.get()), "01049");
            // From 00042 to 01049 the first changed digit is the second one. It and every digit to
            // its right spin, even the 0 and the 4 that keep their value; the leading 0 stays
            // idle.
            const int idle[] = {1, 0, 0, 0, 0};
            // Spins start 150 ms apart from left to right, beginning when the number sees its new
            // value. The start time is kept in the digit's parameter 2.
            const DWORD spinAt[] = {0, kStart + 1000, kStart + 1150, kStart + 1300, kStart + 1450};
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(digits[i]->m_pLogic->m_nState == kScoreDigitIdle, idle[i] == 1) << i;
                if (!idle[i]) {
                    EXPECT_EQ(static_cast<DWORD>(digits[i]->m_pLogic->m_anParams[2]), spinAt[i]) << i;
                }
            }
        }
        // The digits go with their number and never read its text after it.
        RemoveSpritesById(kTestSprite, true);
        for (CSprite* digit : digits)
            RunAt(digit, kStart + 2000);
        for (CSprite* digit : digits)
            EXPECT_TRUE(IsRemoved(digit));
    }
}

TEST_F(SignLogicsTest, RisingAndGlidingNumbersFadeOutOnTheirWay)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    struct CCase {
        const char* logic;
        DWORD at;
        int x, y, alpha;
        bool hidden, removed;
    };
    // The rising number fades in on the spot for 300 ms, then climbs and fades for the other 700:
    // at 650 ms it is halfway, at y 300 and alpha 127. The gliding one moves and fades evenly over
    // the whole second, so its halfway point (150, 300) comes at 500 ms, and before its start it
    // is hidden where it was made.
    const CCase cases[] = {
        {"ScoreAlphaOutLogic", kStart + 150, 50, 400, 128, false, false},
        {"ScoreAlphaOutLogic", kStart + 300, 50, 400, 0, false, false},
        {"ScoreAlphaOutLogic", kStart + 650, 50, 300, 127, false, false},
        {"ScoreAlphaOutLogic", kStart + 1000, 50, 200, 255, false, true},
        {"ScoreAlphaDestLogic", kStart - 10, 50, 50, 0, true, false},
        {"ScoreAlphaDestLogic", kStart + 500, 150, 300, 127, false, false},
        {"ScoreAlphaDestLogic", kStart + 1000, 250, 200, 255, false, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logic << " at " << c.at - kStart);
        CSprite* number = Make(c.logic, 50, 50);
        ASSERT_NE(number, nullptr);
        CLogic& logic = *number->m_pLogic;
        // Start and end time, then the starting point (50, 400) and the end point (250, 200). The
        // rising number keeps the starting x and uses just the end y.
        const intptr_t words[] = {kStart, kStart + 1000, 50, 400, 250, 200};
        std::copy(std::begin(words), std::end(words), logic.m_anParams);
        // A first run before the start time checks that an early run does not upset the timing
        // that follows.
        RunAt(number, kStart - 10);
        RunAt(number, c.at);
        EXPECT_EQ(number->x, c.x);
        EXPECT_EQ(number->y, c.y);
        if (!c.hidden) {
            EXPECT_EQ(number->alpha, c.alpha);
        }
        EXPECT_EQ((number->drawFlags & DRAW_HIDDEN) != 0, c.hidden);
        EXPECT_EQ(IsRemoved(number), c.removed);
        RemoveSpritesById(kTestSprite, true);
    }
}

// The end panels of every mode, a lost duel's too, come to rest at one
// place, left of the duel's right pane (its frame begins at x 598), and the
// flashing prompt keeps inside the panel's rim with room to spare.
TEST_F(SignLogicsTest, EveryEndPanelRestsAtOnePlaceClearOfTheRightPaneAroundItsPrompt)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    struct SRested {
        std::vector<std::pair<int, int>> places;
        // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
        // first piece's image sets all four sides.
        RECT box{800, 600, 0, 0};
    };
    // Flies in each piece of a panel, numbered from 1 in parameter 0, and returns where the pieces
    // stop and the box around their images. The run at kStart sets a piece going and the one at
    // 600 ms finds it at rest.
    const auto rest = [](const char* logic, int pieces, int mode, bool duelLost) {
        g_nGameMode = mode;
        g_bDuelLost = duelLost;
        SRested rested;
        for (int piece = 1; piece <= pieces; ++piece) {
            CSprite* sprite = Sprites()->CreateSpriteByLogicName(kPanelSpriteId, -150, -150, 2000, logic, 0);
            EXPECT_NE(sprite, nullptr);
            if (!sprite)
                continue;
            sprite->m_pLogic->m_anParams[0] = piece;
            RunAt(sprite, kStart);
            RunAt(sprite, kStart + 600);
            rested.places.emplace_back(sprite->x, sprite->y);
            if (const CImage* image = sprite->m_pImage) {
                // A sprite's position is the centre of its image. The right and bottom edges are
                // counted from the left and top ones, so an image of odd size keeps its full width
                // and height.
                const int left = sprite->x - image->GetWidth() / 2, top = sprite->y - image->GetHeight() / 2;
                rested.box.left = std::min<LONG>(rested.box.left, left);
                rested.box.top = std::min<LONG>(rested.box.top, top);
                rested.box.right = std::max<LONG>(rested.box.right, left + image->GetWidth());
                rested.box.bottom = std::max<LONG>(rested.box.bottom, top + image->GetHeight());
            }
        }
        // Pieces and shadows are both removed, so the next mode's panel starts on its own.
        RemoveSpritesById(kPanelSpriteId, true);
        RemoveSpritesById(kPanelShadowSpriteId, true);
        return rested;
    };
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    struct SPanel {
        const char* logic;
        int pieces;
        const char* promptSet;
        int promptFrame;
        bool gameOver;
    };
    for (const SPanel& panel : {SPanel{"LevelEndPieceLogic", 4, "GAME_ENDLEVEL", 8, false},
                                SPanel{"GameOverPieceLogic", 2, "GAME_GAMEOVER", 7, true}}) {
        // The main game's resting places are the reference that both duel outcomes are compared
        // with.
        const SRested main = rest(panel.logic, panel.pieces, GM_MAIN, false);
        for (bool lost : {false, true}) {
            const SRested duel = rest(panel.logic, panel.pieces, GM_WORDDUEL, lost);
            EXPECT_EQ(duel.places, main.places) << panel.logic << (lost ? ", a lost duel" : ", a won duel");
            EXPECT_LT(duel.box.right, 598) << panel.logic << (lost ? ", a lost duel" : ", a won duel");
        }
        const CImage* prompt = sets->GetImage(panel.promptSet, panel.promptFrame);
        ASSERT_NE(prompt, nullptr) << panel.promptSet;
        const SPanelPlace at = GetPromptPlace(panel.gameOver);
        // The prompt is centred on its place too, so half its width is added to reach its right
        // edge. That edge must stay 16 pixels inside the panel's box, and the bottom edge 6
        // pixels.
        EXPECT_LE(at.x + prompt->GetWidth() / 2, main.box.right - 16) << panel.promptSet << ": from the rim";
        EXPECT_LE(at.y + prompt->GetHeight() / 2, main.box.bottom - 6) << panel.promptSet << ": from the rim";
    }
    // The mode and the duel result are globals that the lambda overwrote, so they go back to those
    // of a main game.
    g_nGameMode = GM_MAIN;
    g_bDuelLost = false;
}
}  // namespace
