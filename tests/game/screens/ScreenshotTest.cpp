// What a player sees of the screens before the title, under a real X server:
// saves the maker's logo with its sprites, the game's logo and the loading
// bar half full into the build's screenshots folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/LoadingState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "platform/ddraw/DDraw.h"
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
