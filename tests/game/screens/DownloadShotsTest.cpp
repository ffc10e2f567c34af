// The picture-list download in the whole game under a real X server, with
// the game test server: after a first game the scripted player goes back to
// the title and starts a new one, is offered new pictures, clicks Yes and
// watches them come in, and the next level is played with one of them; with
// the server answering an error page the failure box shows and OK leads on
// to the modes. Screenshots of each state go to the build's folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/pictures/PictureDatabase.h"
#include "game/play/PuzzleView.h"
#include "game/screens/DownloadState.h"
#include "libs/gui/ZubGuiButton.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameTestServer.h"

namespace {

constexpr int kNewPictures = 3;

std::string Photo()
{
    const std::vector<uint8_t> bytes = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    return std::string(bytes.begin(), bytes.end());
}

class DownloadShots : public PlayGameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        PlayGameFixture::SetUp();
    }
    void TearDown() override
    {
        PlayGameFixture::TearDown();
        m_Server.Stop();
    }
    static CDownloadState* Download() { return dynamic_cast<CDownloadState*>(g_StateMgr.GetCurrentState()); }
    static int Step() { return Download() ? Download()->GetStep() : 0; }
    void Shoot(const std::string& name)
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-download-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a screen with something on it";
    }
    // Frames with a little real time between them, for answers the server delays.
    bool RunUntilReal(const std::function<bool()>& condition, int maxRealMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_Game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return true;
    }
    // Back on the title after the first game, Enter starts a new one: the box asks.
    void NewGameFromTitle()
    {
        Command(CMD_SET_STATE, STATE_TITLE);
        ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));
        m_Game.RunFor(600);
        m_Player.PressKey(VK_RETURN);
        ASSERT_TRUE(m_Game.RunUntil([] { return Step() == DOWNLOAD_ASK; }, 3000));
        m_Game.RunFor(400);
    }
    void ClickButton(uint32_t command)
    {
        for (CZubGuiControl* control = Download()->GetControls().GetFirst(); control;
             control = Download()->GetControls().GetNext()) {
            auto* button = dynamic_cast<CZubGuiButton*>(control);
            if (button && button->m_nCommand == command) {
                const int step = Step();
                m_Player.Click(button->m_nCenterX, button->m_nCenterY);
                EXPECT_TRUE(RunUntilReal([step] { return Step() != step; }, 2000)) << "the click on " << command;
                return;
            }
        }
        ADD_FAILURE() << "no button " << command;
    }

    CGameTestServer m_Server;
};

TEST_F(DownloadShots, NewPicturesComeInAndTheNextLevelIsPlayedWithOne)
{
    // The server has the pictures after the built-in ones.
    const int firstNew = g_PictureMgr.GetNextId();
    for (int n = firstNew; n < firstNew + kNewPictures; ++n)
        m_Server.AddPicture(n, Photo());
    // The pictures after the first come slowly, so that the count can be seen.
    const std::string first = "/pictures/" + std::to_string(firstNew) + ".jpg";
    m_Server.Http().SetFaultPolicy([first](const SHttpRequest& request, int) {
        const bool slow = request.m_sPath.rfind("/pictures/", 0) == 0 && request.m_sPath != first;
        return slow ? SServerFault{EServerFault::Delay, 700, 0} : SServerFault{};
    });
    NewGameFromTitle();
    Shoot("ask");
    ClickButton(CMD_BOX_YES);
    ASSERT_TRUE(RunUntilReal([] { return Step() == DOWNLOAD_PICTURES && Download()->GetPicturesAdded() == 1; },
                             20000));
    m_Game.RunFor(200);
    Shoot("fetching");
    ASSERT_TRUE(RunUntilReal([] { return Step() == DOWNLOAD_CLOSING; }, 20000));
    EXPECT_EQ(Download()->GetPicturesAdded(), kNewPictures);
    Shoot("done");
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_SELECT; }, 5000))
        << "the new game goes on to the modes";
    for (int n = firstNew; n < firstNew + kNewPictures; ++n)
        EXPECT_NE(g_PictureMgr.FindPicture(n), nullptr) << n;

    // The player has seen every built-in picture: the next level takes a new one.
    for (int i = 0; i < g_PictureMgr.GetSlotCount(); ++i)
        if (CPicture* slot = g_PictureMgr.GetSlot(i); slot->IsValid() && slot->m_nId < firstNew)
            slot->m_nUseCount = 1;
    m_Game.RunFor(600);
    m_Player.Click(220, 415);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_PLAY; }, 3000));
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    EXPECT_GE(g_PuzzleView.GetPictureId(), firstNew);
    EXPECT_LT(g_PuzzleView.GetPictureId(), firstNew + kNewPictures);
    m_Game.RunFor(500);
    Shoot("played");
}

TEST_F(DownloadShots, AListThatCannotBeHadShowsTheFailureBox)
{
    m_Server.Http().SetFault({EServerFault::ErrorPage, 0, 0});
    NewGameFromTitle();
    ClickButton(CMD_BOX_YES);
    ASSERT_TRUE(RunUntilReal([] { return Step() == DOWNLOAD_ERROR; }, 20000));
    m_Game.RunFor(300);
    Shoot("failed");
    ClickButton(CMD_BOX_OK);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_SELECT; }, 5000));
}

}  // namespace
