// Real double clicks on a box's button, made on an X server of the test's
// own with a window manager (xdotool, 120 ms between the clicks) while the
// game keeps real time: the first click closes the box, the second comes
// while it fades out, and the word being built stays as one click leaves
// it. The quick-quit box's No, the end box's No and the load box's resume
// button, each with a screenshot of the play screen after.
#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game/play/LetterGrid.h"
#include "game/screens/SelectState.h"
#include "game/shell/SavedGame.h"
#include "platform/win32/SdlBridge.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"
#include "tests/support/OwnXServer.h"

// Last: it brings in Xlib, whose macros would clash with the game's names.
#include <SDL_syswm.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Every test of this program plays on the one X server it starts.
class COwnDisplay : public testing::Environment {
public:
    void SetUp() override
    {
        const std::string name = m_Server.Start();
        ASSERT_FALSE(name.empty()) << "no X server of our own";
        ::setenv("DISPLAY", name.c_str(), 1);
        ASSERT_TRUE(m_Server.StartWindowManager()) << "no window manager on " << name;
    }
    void TearDown() override { m_Server.Stop(); }

private:
    COwnXServer m_Server;
};
testing::Environment* const g_pDisplay = testing::AddGlobalTestEnvironment(new COwnDisplay);

enum class EBox { QuickQuitNo, EndNo, LoadResume };

class BoxDoubleClickTest : public QuitLoadBoxesFixture, public testing::WithParamInterface<EBox> {
protected:
    void SetUp() override
    {
        fs::create_directories(TL_SHOT_DIR);
        m_bClickInOnePump = true;
        QuitLoadBoxesFixture::SetUp();
        DeleteSavedGame();
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
        ASSERT_TRUE(m_Game.RunUntil([] { return IsMeterAtRest() && CScriptedPlayer::IsRowInPlace(); }, 20000));
        char letters[CLetterGrid::kMaxSlots + 1] = {};
        g_LetterGrid.GetLetters(letters, sizeof letters);
        m_Player.PressKey(letters[0]);
        m_Player.PressKey(letters[1]);
        ASSERT_EQ(WordBeingBuilt().size(), 2u);
    }

    // The box's button double clicked by the X server's own pointer, the
    // game running in real time until the clicks are in and the box has
    // long gone.
    void DoubleClick(uint32_t command)
    {
        // The box has faded in and stands, as the player sees it.
        m_Game.RunFor(600);
        const CZubGuiButton* button = FindBoxButton(command);
        ASSERT_NE(button, nullptr) << "state " << StateId();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(GetSdlWindow(m_Game.Window()), &info));
        const POINT at = m_Player.WindowPoint(button->m_nCenterX, button->m_nCenterY);
        const std::string window = std::to_string(info.info.x11.window), x = std::to_string(at.x),
                          y = std::to_string(at.y);
        const char* args[] = {"xdotool", "mousemove", "--sync", "--window", window.c_str(), x.c_str(), y.c_str(),
                              "click", "--repeat", "2", "--delay", "120", "1", nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(args), environ), 0)
            << "xdotool is needed (tools/deps-debian.txt)";
        m_Game.FollowRealTime(true);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            m_Game.Frame();
        m_Game.RunFor(500);
        m_Game.FollowRealTime(false);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool did not click";
    }
    void Shoot(const std::string& name)
    {
        m_Game.RunFor(400);
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-double-click-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
    }
};

TEST_P(BoxDoubleClickTest, LeavesTheWordBeingBuiltAsOneClickDoes)
{
    const std::string word = WordBeingBuilt();
    switch (GetParam()) {
    case EBox::QuickQuitNo:
        ASSERT_TRUE(ClickQuit());
        ASSERT_EQ(StateId(), STATE_QUIT);
        ASSERT_NO_FATAL_FAILURE(DoubleClick(CMD_BOX_NO));
        break;
    case EBox::EndNo:
        Command(CMD_ACCEL_CTRL_E, 0);
        ASSERT_EQ(StateId(), STATE_MESSAGEBOX);
        ASSERT_NO_FATAL_FAILURE(DoubleClick(CMD_BOX_NO));
        break;
    case EBox::LoadResume:
        ASSERT_TRUE(ClickQuit());
        ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
        ASSERT_TRUE(ClickResume());
        ASSERT_EQ(StateId(), STATE_LOAD);
        ASSERT_NO_FATAL_FAILURE(DoubleClick(CMD_SELECT_MAIN));
        ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000)) << "state " << StateId();
        break;
    }
    EXPECT_EQ(StateId(), STATE_PLAY);
    EXPECT_EQ(WordBeingBuilt(), word) << "the second click was the box's";
    static const char* const kNames[] = {"quit-no", "end-no", "load-resume"};
    Shoot(kNames[static_cast<int>(GetParam())]);
}

std::string BoxName(const testing::TestParamInfo<EBox>& info)
{
    static const char* const kNames[] = {"QuickQuitNo", "EndNo", "LoadResume"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxDoubleClickTest, testing::Values(EBox::QuickQuitNo, EBox::EndNo, EBox::LoadResume),
                         BoxName);
}  // namespace
