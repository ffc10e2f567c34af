// What a player sees of the screens around the game, under a real X server:
// saves the maker's logo with its sprites, the game's logo and the loading
// bar half full, and the in-game menu and the options box over the play
// screen, into the build's screenshots folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/LoadingState.h"
#include "game/app/GameMgr.h"
#include "game/screens/OptionsState.h"
#include "game/shell/BoxControls.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScreensGame.h"

namespace {
class ScreenshotTest : public ScreensGame {
protected:
    static std::string ShotPath(const char* name)
    {
        const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")).parent_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
    static DWORD PixelAt(int x, int y)
    {
        std::vector<DWORD> frame;
        DWORD width = 0, height = 0;
        if (!DDrawReadPresentedFrame(frame, width, height) || width != 800 || height != 600)
            return 0xFFFFFFFF;
        return frame[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF;
    }
};
}  // namespace

TEST_F(ScreenshotTest, SavesTheLogosAndTheLoadingBar)
{
    SetBuildKeys("DO_LOGO_2=true\nDO_ZUBRANE_LOGO_URL=true\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(CurrentStateId(), STATE_LOGO);
    // The ball flickers over the O at 2 s; the star and the address show at 4 s.
    RunFor(2000);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-logo-ball.png")));
    RunFor(2000);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-logo.png")));
    ASSERT_GE(RunUntilState(STATE_LOGO2, 10000), 0);
    RunFor(500);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-logo2.png")));

    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOADING, 0, 0, 0));
    for (int i = 0; i < CLoadingState::kFullItemCount / 2; ++i) {
        m_Clock.Advance(10);
        g_EngineCore.ReportLoadProgress();
    }
    m_Clock.Advance(CLoadingState::kRedrawMs);
    g_StateMgr.GetCurrentState()->Update();
    EXPECT_EQ(CLoadingState::GetPercent(), 50);
    EXPECT_EQ(PixelAt(300, 437), 0xFF0000u) << "the bar shows in the window at once";
    EXPECT_NE(PixelAt(450, 437), 0xFF0000u);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-logo-loading.png")));
}

TEST_F(ScreenshotTest, SavesTheMenuAndTheOptionsOverThePlayScreen)
{
    SetBuildKeys("SKIP_LOGO_1=true\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(CurrentStateId(), STATE_TITLE);
    ASSERT_TRUE(ChangeToMainGame());
    RunFor(3000);
    ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
    RunFor(200);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-menu-box.png")));
    g_nGameMode = GM_RACING;
    ASSERT_TRUE(g_StateMgr.PopState());
    ASSERT_TRUE(g_StateMgr.PushState(STATE_MENU, 0, 0, 0));
    RunFor(200);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-menu-racing.png")));
    g_nGameMode = GM_MAIN;
    ASSERT_TRUE(g_StateMgr.PopState());
    ASSERT_TRUE(ShowOptions(true));
    RunFor(200);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-menu-options.png")));
    // The effects knob dragged to the middle leaves no trail.
    auto* options = dynamic_cast<COptionsState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(options, nullptr);
    CMessageBoxSlider* effects = options->GetSlider(COptionsState::SLIDER_EFFECTS);
    ASSERT_NE(effects, nullptr);
    const int y = effects->m_nKnobY;
    g_GameMgr.OnLButtonDown(MK_LBUTTON, effects->m_nKnobX, y);
    g_GameMgr.OnMouseMove(MK_LBUTTON, options->GetFrameLeft() + 187, y);
    options->Update();
    g_GameMgr.OnLButtonUp(0, options->GetFrameLeft() + 187, y);
    RunFor(200);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-menu-options-moved.png")));
    const int left = options->GetFrameLeft();
    EXPECT_EQ(PixelAt(left + 313, y - 10), PixelAt(left + 30, y - 10)) << "the knob's last place shows the well again";
    EXPECT_NE(PixelAt(left + 187, y - 10), PixelAt(left + 30, y - 10)) << "the knob is at the middle";
}
