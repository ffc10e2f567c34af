// What a player sees of the title, the mode select and the start-level box
// under a real X server, saved into the build's screenshots folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/GameMgr.h"
#include "game/screens/TitleState.h"
#include "game/shell/StateIds.h"
#include "platform/win32/Messages.h"
#include "tests/game/screens/ScreensGame.h"

namespace {
class FrontEndShotsTest : public ScreensGame {
protected:
    static std::string ShotPath(const char* name)
    {
        const std::filesystem::path folder =
            std::filesystem::path(std::getenv("XDG_DATA_HOME")).parent_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
};
}  // namespace

TEST_F(FrontEndShotsTest, SavesTheTitleTheModeSelectAndTheStartLevelBox)
{
    SetBuildKeys("SKIP_LOGO_1=true\n");
    SetSettings("[Misc]\nNumRuns=4\nNumModeRuns1=2\n[Levels]\nMaxLevel1=47\n[Pictures]\nNeverDownload=1\n");
    ASSERT_TRUE(Start());
    ASSERT_GE(RunUntilState(STATE_TITLE, 2000), 0);
    // The sparkles light the tiles one after another from 375 ms on.
    RunFor(CTitleState::kFirstMusicMs + 200);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-title-sparkle.png")));
    RunFor(1500);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-title.png")));
    g_GameMgr.OnMouseMove(0, 400, 458);
    RunFor(100);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-title-hover.png")));

    g_GameMgr.OnKeyDown(VK_RETURN, 0);
    ASSERT_GE(RunUntilState(STATE_SELECT, 2000), 0);
    RunFor(800);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-select.png")));
    g_GameMgr.OnMouseMove(0, 220, 415);
    g_GameMgr.OnLButtonDown(MK_LBUTTON, 220, 415);
    Frame();
    g_GameMgr.OnLButtonUp(0, 220, 415);
    ASSERT_GE(RunUntilState(STATE_LEVEL, 2000), 0);
    RunFor(600);
    EXPECT_TRUE(SaveScreenshot(ShotPath("shot-select-level.png")));
}
