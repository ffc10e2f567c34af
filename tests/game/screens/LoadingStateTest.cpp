// The loading screen: its bar's progress as items load, drawn on the visible
// surface in full screen and in a window, commands swallowed, and the input
// given while loading dropped when it ends.
#include "game/screens/LoadingState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/app/GameMgr.h"
#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/DDrawMgr/Display.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Window.h"
#include "tests/game/screens/ScreensGame.h"

namespace {
constexpr DWORD kRed = 0xFF0000;
constexpr int kBarRow = 437;

class LoadingStateTest : public ScreensGame {
protected:
    // The game at its title, then the loading screen put up again.
    void StartLoading(const char* settings)
    {
        SetBuildKeys("SKIP_LOGO_1=true\n");
        SetSettings(settings);
        SetScreenSizeForTests(1280, 1024);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOADING, 0, 0, 0));
    }
    void TearDown() override
    {
        ScreensGame::TearDown();
        SetScreenSizeForTests(0, 0);
        g_bFullScreen32Bit = true;  // held over from the settings read
    }
    // The x where the bar's row stops being red on the visible surface,
    // from the left of the slot (the window shows that surface scaled).
    static int RedEnd()
    {
        CDirSurf* front = GetDisplay(g_EngineCore)->GetFront()->GetSurface();
        const int bytes = front->GetBytesPerPixel();
        // Red as the surface holds it: 5-6-5 at 16 bits.
        const DWORD red = bytes == 2 ? 0xF800 : kRed;
        const DWORD mask = bytes == 2 ? 0xFFFF : 0xFFFFFF;
        const BYTE* bits = front->Lock(nullptr);
        if (!bits)
            return -1;
        const int width = std::min(front->GetWidth(), 800);
        auto isRed = [&](int at) {
            DWORD pixel = 0;
            std::memcpy(&pixel, bits + static_cast<size_t>(kBarRow) * front->GetPitch() + at * bytes, bytes);
            return (pixel & mask) == red;
        };
        int x = CLoadingState::kBar.left;
        while (x < width && isRed(x))
            ++x;
        front->Unlock();
        return x;
    }
    void LoadItems(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_Clock.Advance(10);
            g_EngineCore.ReportLoadProgress();
        }
        // The bar is drawn at most every 50 ms: the last items show after that.
        m_Clock.Advance(CLoadingState::kRedrawMs);
        g_StateMgr.GetCurrentState()->Update();
    }
};
}  // namespace

TEST_F(LoadingStateTest, TheBarFillsAsItemsLoadUpToFull)
{
    struct CMode {
        const char* settings;
        bool windowed;
        int bytesPerPixel;
    };
    const CMode modes[] = {
        {"[Display]\nFullScreen=1\nFullScreen32Bit=1\n", false, 4},
        {"[Display]\nFullScreen=0\nFullScreen32Bit=1\n", true, 4},
        {"[Display]\nFullScreen=1\nFullScreen32Bit=0\n", false, 2},
    };
    for (const CMode& mode : modes) {
        SCOPED_TRACE(mode.settings);
        StartLoading(mode.settings);
        EXPECT_EQ(g_EngineCore.IsWindowed(), mode.windowed);
        EXPECT_EQ(GetDisplay(g_EngineCore)->GetFront()->GetSurface()->GetBytesPerPixel(), mode.bytesPerPixel);
        struct CStep {
            int items;  // loaded in all
            int percent;
            int right;  // the bar's right edge
        };
        const CStep steps[] = {
            {0, 0, 241}, {1, 0, 241}, {2, 1, 244}, {75, 50, 401}, {149, 99, 557}, {150, 100, 560}, {400, 100, 560},
        };
        int loaded = 0;
        for (const CStep& step : steps) {
            SCOPED_TRACE(step.items);
            LoadItems(step.items - loaded);
            loaded = step.items;
            EXPECT_EQ(CLoadingState::GetItemCount(), step.items);
            EXPECT_EQ(CLoadingState::GetPercent(), step.percent);
            EXPECT_EQ(CLoadingState::BarRight(step.percent), step.right);
            if (step.items > 0) {
                EXPECT_EQ(RedEnd(), step.right) << "drawn on the visible surface without a present";
            }
        }
        EXPECT_EQ(CLoadingState::BarRight(-5), 241) << "the percent is clamped";
        EXPECT_EQ(CLoadingState::BarRight(250), 560);
        TearDown();
        SetUp();
    }
}

TEST_F(LoadingStateTest, CommandsAreSwallowedAndInputGivenWhileLoadingIsDropped)
{
    StartLoading("");
    ASSERT_EQ(CurrentStateId(), STATE_LOADING);
    EXPECT_TRUE(g_GameMgr.OnCommand(0, 12345, 0)) << "every command is the loading screen's";
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    EXPECT_EQ(CurrentStateId(), STATE_LOADING);

    for (int i = 0; i < 3; ++i) {
        PostMessageA(g_hMainWnd, WM_LBUTTONDOWN, 0, 0);
        PostMessageA(g_hMainWnd, WM_KEYDOWN, VK_SPACE, 0);
    }
    PostMessageA(g_hMainWnd, WM_COMMAND, 777, 0);
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "other messages stay";
    g_EngineCore.ReportLoadProgress();
    EXPECT_EQ(CLoadingState::GetItemCount(), 0) << "the callback goes with the screen";
}

// The desktop's messages are read while the items load, not left waiting in
// the display library until the first screen: a key pressed meanwhile is
// dropped with the other input given while loading.
TEST_F(LoadingStateTest, WhatTheDesktopSendsIsTakenInWhileLoading)
{
    StartLoading("");
    auto waiting = [] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); };
    SDL_Event news{};
    news.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&news), 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(GetSdlWindow(g_hMainWnd));
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    key.key.keysym.sym = SDLK_SPACE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    LoadItems(10);
    EXPECT_EQ(waiting(), 0);

    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}
