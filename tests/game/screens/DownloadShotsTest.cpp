// The picture-list download in the whole game under a real X server, with
// the game test server: after a first game the scripted player goes back to
// the title and starts a new one, is offered new pictures, clicks Yes and
// watches them come in, and the next level is played with one of them; with
// the server answering an error page the failure box shows and OK leads on
// to the modes. Screenshots of each state go to the build's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/pictures/PictureDatabase.h"
#include "game/play/PuzzleView.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/game/screens/DownloadBoxPlayer.h"

namespace {

constexpr int kNewPictures = 3;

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
    void Shoot(const std::string& name)
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-download-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a screen with something on it";
    }
    // Back on the title after the first game, Enter starts a new one: the box asks.
    void NewGameFromTitle()
    {
        Command(CMD_SET_STATE, STATE_TITLE);
        ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));
        m_Game.RunFor(600);
        m_Player.PressKey(VK_RETURN);
        ASSERT_TRUE(m_Game.RunUntil([] { return CDownloadBoxPlayer::Step() == DOWNLOAD_ASK; }, 3000));
        m_Game.RunFor(400);
    }

    CGameTestServer m_Server;
    CDownloadBoxPlayer m_Box{m_Game, m_Player};
};

TEST_F(DownloadShots, NewPicturesComeInAndTheNextLevelIsPlayedWithOne)
{
    // The server has the pictures after the built-in ones.
    const int firstNew = g_PictureMgr.GetNextId();
    ServeNewPictures(m_Server, firstNew, kNewPictures);
    NewGameFromTitle();
    ASSERT_NO_FATAL_FAILURE(m_Box.TakeTheOffer(kNewPictures, [this](const std::string& name) { Shoot(name); }));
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
    m_Box.ClickButton(CMD_BOX_YES);
    ASSERT_TRUE(m_Box.RunUntilReal([] { return CDownloadBoxPlayer::Step() == DOWNLOAD_ERROR; }));
    m_Game.RunFor(300);
    Shoot("failed");
    m_Box.ClickButton(CMD_BOX_OK);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_SELECT; }, 5000));
}

}  // namespace
