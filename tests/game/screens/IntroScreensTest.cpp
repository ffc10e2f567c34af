// The order of the screens before the title under the build keys, their
// timing, the logo's sprites and sounds, and skipping by key or click.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameMgr.h"
#include "game/screens/LogoState.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/SpriteQueries.h"
#include "game/shell/StateIds.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "platform/dsound/RecordingSink.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScreensGame.h"

namespace {
// The logo's steps wait 1500 + 1300 + 50 + 700 + 1500 + 4000 ms.
constexpr int kLogoMs = 9050;
// A few frames: the change comes back as a posted command.
constexpr int kSlackMs = 400;

class IntroScreensTest : public ScreensGame {};
}  // namespace

TEST_F(IntroScreensTest, TheBuildKeysChooseTheScreensBeforeTheTitle)
{
    struct CCase {
        const char* keys;
        std::vector<int> order;  // from the first screen after loading
    };
    const CCase cases[] = {
        {"", {STATE_LOGO, STATE_AFTER_INTRO}},
        {"SKIP_LOGO_1=true\n", {STATE_AFTER_INTRO}},
        {"DO_LOGO_2=true\n", {STATE_LOGO, STATE_LOGO2, STATE_AFTER_INTRO}},
        {"SKIP_LOGO_1=true\nDO_LOGO_2=true\n", {STATE_AFTER_INTRO}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.keys);
        SetBuildKeys(c.keys);
        ASSERT_TRUE(Start());
        std::vector<int> seen{CurrentStateId()};
        while (seen.back() != STATE_AFTER_INTRO && seen.size() < 5) {
            const int before = CurrentStateId();
            // The game clock as the screen last saw it: the play screen
            // starts the clock of its game from 0.
            const DWORD started = g_nGameTime;
            DWORD lastSeen = started;
            while (CurrentStateId() == before && lastSeen - started <= kLogoMs + kSlackMs) {
                Frame();
                if (CurrentStateId() == before)
                    lastSeen = g_nGameTime;
            }
            if (CurrentStateId() == before)
                break;
            const int spent = static_cast<int>(lastSeen + kFrameMs - started);
            seen.push_back(CurrentStateId());
            const int expectedMs = before == STATE_LOGO ? kLogoMs : static_cast<int>(2200);
            EXPECT_GE(spent, expectedMs - static_cast<int>(kFrameMs)) << "left " << before << " early";
            EXPECT_LE(spent, expectedMs + kSlackMs) << "left " << before << " late";
        }
        EXPECT_EQ(seen, c.order);
        // Nothing more is queued: each screen asked for the next one once.
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_EQ(CurrentStateId(), STATE_AFTER_INTRO);
        TearDown();
        SetUp();
    }
}

TEST_F(IntroScreensTest, SpaceEscOrAClickSkipAheadAndOtherKeysDoNothing)
{
    struct CCase {
        int screen;
        UINT message;
        WPARAM key;
        int after;
    };
    const CCase cases[] = {
        {STATE_LOGO, WM_KEYDOWN, VK_SPACE, STATE_LOGO2},   {STATE_LOGO, WM_KEYDOWN, VK_ESCAPE, STATE_LOGO2},
        {STATE_LOGO, WM_LBUTTONDOWN, 0, STATE_LOGO2},      {STATE_LOGO, WM_KEYDOWN, 'A', STATE_LOGO},
        {STATE_LOGO, WM_KEYDOWN, VK_RETURN, STATE_LOGO},   {STATE_LOGO2, WM_KEYDOWN, VK_SPACE, STATE_AFTER_INTRO},
        {STATE_LOGO2, WM_KEYDOWN, VK_ESCAPE, STATE_AFTER_INTRO}, {STATE_LOGO2, WM_LBUTTONDOWN, 0, STATE_AFTER_INTRO},
        {STATE_LOGO2, WM_KEYDOWN, 'X', STATE_LOGO2},
    };
    SetBuildKeys("DO_LOGO_2=true\n");
    ASSERT_TRUE(Start());
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.message << " " << c.key);
        ASSERT_TRUE(g_StateMgr.ChangeState(c.screen, 0, 0, 0));
        Frame();
        bool handled = c.message == WM_KEYDOWN ? g_GameMgr.OnKeyDown(c.key, 0) : g_GameMgr.OnLButtonDown(0, 400, 300);
        EXPECT_TRUE(handled) << "every key and click is the screen's own";
        EXPECT_EQ(CurrentStateId(), c.after) << "the change is at once";
    }
}

TEST_F(IntroScreensTest, TheLogoShowsItsSpritesInTurn)
{
    struct CCase {
        const char* keys;
        bool url;
    };
    for (const CCase& c : {CCase{"", false}, CCase{"DO_ZUBRANE_LOGO_URL=true\n", true}}) {
        SCOPED_TRACE(c.keys);
        SetBuildKeys(c.keys);
        ASSERT_TRUE(Start());
        ASSERT_EQ(CurrentStateId(), STATE_LOGO);
        struct CMoment {
            int atMs;
            bool ball, star, url;
        };
        // Between the steps: the ball from 1.5 s to 2.8 s, the star from
        // 2.85 s to 5.05 s, the address from 3.55 s to the end.
        const CMoment moments[] = {
            {1400, false, false, false}, {2000, true, false, false}, {3000, false, true, false},
            {4000, false, true, c.url},  {6000, false, false, c.url},
        };
        const DWORD started = g_nGameTime;
        for (const CMoment& m : moments) {
            while (static_cast<int>(g_nGameTime - started) < m.atMs)
                Frame();
            SCOPED_TRACE(m.atMs);
            EXPECT_EQ(SpriteExists(LOGO_SPRITE_BALL), m.ball);
            EXPECT_EQ(SpriteExists(LOGO_SPRITE_STAR), m.star);
            EXPECT_EQ(SpriteExists(LOGO_SPRITE_URL), m.url);
        }
        g_StateMgr.ChangeState(STATE_AFTER_INTRO, 0, 0, 0);
        EXPECT_FALSE(SpriteExists(LOGO_SPRITE_URL)) << "the logo takes its sprites with it";
        TearDown();
        SetUp();
    }
}

TEST_F(IntroScreensTest, TheLogoPlaysItsTwoSoundsOnTimeAndRunsSilentWithoutAudio)
{
    CRecordingSink sink;
    SetDirectSoundRecordingSink(&sink);
    struct CCase {
        const char* settings;
        bool heard;
    };
    for (const CCase& c : {CCase{"", true}, CCase{"[Audio]\nDisableAllAudio=1\n", false}}) {
        SCOPED_TRACE(c.settings);
        SetSettings(c.settings);
        ASSERT_TRUE(Start());
        CSoundSetMgr* sounds = GetSoundSetMgr(g_EngineCore);
        ASSERT_NE(sounds, nullptr);
        CSoundItem* drums = sounds->GetItem("LOGO_DRUMS");
        CSoundItem* cymbal = sounds->GetItem("LOGO_SYMBAL");
        ASSERT_NE(drums, nullptr) << "the logo's folder holds its sounds";
        ASSERT_NE(cymbal, nullptr);
        // The game time since the logo began at which each sound was played.
        int drumsAt = -1, cymbalAt = -1;
        const DWORD started = g_nGameTime;
        DWORD lastSeen = started;  // the play screen starts its own clock from 0
        while (CurrentStateId() == STATE_LOGO && lastSeen - started < kLogoMs + kSlackMs) {
            Frame();
            if (CurrentStateId() != STATE_LOGO)
                break;  // its sounds went with it
            lastSeen = g_nGameTime;
            const int now = static_cast<int>(g_nGameTime - started);
            if (drumsAt < 0 && drums->GetLastPlayTime() != 0)
                drumsAt = now;
            if (cymbalAt < 0 && cymbal->GetLastPlayTime() != 0)
                cymbalAt = now;
        }
        const int logoMs = static_cast<int>(lastSeen + kFrameMs - started);
        EXPECT_NEAR(logoMs, kLogoMs, kSlackMs) << "the same timing with or without sound";
        if (c.heard) {
            // A frame here lasts a little over its 20 ms: the scripted clock
            // moves on at every read.
            EXPECT_NEAR(drumsAt, 1500, 150);
            EXPECT_NEAR(cymbalAt - drumsAt, 1350, 100);
        } else {
            EXPECT_EQ(drumsAt, -1);
            EXPECT_EQ(cymbalAt, -1);
        }
        TearDown();
        SetUp();
    }
    SetDirectSoundRecordingSink(nullptr);
}
