// Under a real X server (Xvfb), against the test server: the scripted
// player, back for a second run, takes the title's offer of new pictures and
// watches them come in; makes a pack from a photo on disk, shares it from
// the pack-creation screen and gets its claim ticket; then, in a fresh data
// folder, claims the pack from the title with that ticket and plays a level
// with one of its pictures. Every screen and box on the way is kept as a
// screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureDatabase.h"
#include "game/play/PuzzleView.h"
#include "game/screens/CreateState.h"
#include "game/screens/SubmitSuccessState.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/Globals.h"
#include "game/shell/StateIds.h"
#include "libs/core/DataDir.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/screens/DownloadBoxPlayer.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPlayer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNewPictures = 3;

class PackJourneyShotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshDataFolder();
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
        fs::create_directories(TL_SHOT_DIR);
        m_Photo = (TestScratchDir() / "journey-lake.jpg").string();
        WriteTestPhoto(m_Photo, 1024, 768, CXIMAGE_FORMAT_JPG, 300);
        ASSERT_TRUE(m_Server.Start());
    }
    void TearDown() override
    {
        m_Game.Stop();
        m_Server.Stop();
        SetMessageBoxHookForTests({});
        ResetDataDirForTests();
    }
    static fs::path DataFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "tavelore"; }
    static void FreshDataFolder()
    {
        fs::remove_all(DataFolder());
        ResetDataDirForTests();
        ResetMessageQueueForTests();
    }
    // The settings of a player who has run the game once before: this start
    // is the second, so a new game offers the pictures on the server.
    static void SecondRunSettings()
    {
        fs::create_directories(DataFolder());
        std::ofstream(DataFolder() / "Tavelore.ini") << "[Misc]\nNumRuns=1\n";
    }
    void Shoot(const std::string& name)
    {
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-" + name + ".png";
        EXPECT_TRUE(m_Game.SaveScreenshot(path)) << path;
    }
    // Waits in game time for fast screens, in real time for the network.
    bool WaitFor(int state, DWORD maxMs = 3000)
    {
        return m_Game.RunUntil([state] { return CHeadlessGame::CurrentStateId() == state; }, maxMs);
    }
    bool WaitForNetwork(int state)
    {
        return m_Box.RunUntilReal([state] { return CHeadlessGame::CurrentStateId() == state; });
    }
    // The agreement box: its check box ticked, then Agree by Enter.
    void Agree(const std::string& shot)
    {
        ASSERT_TRUE(WaitFor(STATE_LEGALAGREE));
        m_Game.RunFor(500);
        Shoot(shot);
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_LEGAL_AGREED_ON, 0);
        m_Game.RunFor(200);
        m_Player.PressKey(VK_RETURN);
    }

    CHeadlessGame m_Game;
    CScriptedPlayer m_Player{m_Game};
    CDownloadBoxPlayer m_Box{m_Game, m_Player};
    CGameTestServer m_Server;
    std::string m_Photo;
};
}  // namespace

TEST_F(PackJourneyShotsTest, NewPicturesComeInThenAPackIsSharedClaimedIntoAFreshFolderAndPlayed)
{
    SecondRunSettings();
    ASSERT_TRUE(m_Game.StartAtTitle());
    const int firstNew = g_PictureMgr.GetNextId();
    ServeNewPictures(m_Server, firstNew, kNewPictures);
    m_Game.RunFor(800);
    Shoot("journey-title");
    m_Player.Click(400, 458);  // New game
    ASSERT_TRUE(m_Game.RunUntil([] { return CDownloadBoxPlayer::Step() == DOWNLOAD_ASK; }, 3000));
    m_Game.RunFor(400);
    ASSERT_NO_FATAL_FAILURE(
        m_Box.TakeTheOffer(kNewPictures, [this](const std::string& name) { Shoot("journey-download-" + name); }));
    ASSERT_TRUE(WaitFor(STATE_SELECT, 5000)) << "the new game goes on to the modes";
    for (int n = firstNew; n < firstNew + kNewPictures; ++n)
        EXPECT_NE(g_PictureMgr.FindPicture(n), nullptr) << "picture " << n << " is in the library";
    m_Game.RunFor(800);
    Shoot("journey-select");
    m_Player.Click(402, 541);  // Main menu
    ASSERT_TRUE(WaitFor(STATE_TITLE));

    // Slow enough that the working boxes can be seen.
    m_Server.Http().SetFault({EServerFault::Delay, 1500, 0});
    m_Game.RunFor(800);
    m_Player.Click(305, 562);
    ASSERT_TRUE(WaitFor(STATE_CREATE));
    m_Game.RunFor(800);
    {
        CFakeFileChooser chooser("echo '" + m_Photo + "'");
        m_Player.Click(297, 569);
        ASSERT_TRUE(WaitFor(STATE_NEWPACK));
        m_Game.RunFor(500);
        m_Player.TypeText("By the lake");
        m_Player.PressKey(VK_RETURN);
        m_Game.RunWhileChoosing();
        ASSERT_TRUE(WaitFor(STATE_CREATE));
        m_Game.RunFor(800);
    }
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    Shoot("journey-create");

    m_Player.Click(509, 500);
    Agree("journey-agree-share");
    ASSERT_TRUE(WaitForNetwork(STATE_SHARE));
    m_Game.RunFor(500);
    m_Player.TypeText("Ann");
    m_Player.PressKey(VK_TAB);
    m_Player.TypeText("ann@example.org");
    m_Player.PressKey(VK_TAB);
    m_Player.TypeText("bo@example.org");
    m_Game.RunFor(300);
    Shoot("journey-share");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_SUBMITPACK));
    m_Game.RunFor(300);
    Shoot("journey-submit");
    ASSERT_TRUE(WaitForNetwork(STATE_SUBMITSUCCESS));
    m_Game.RunFor(500);
    Shoot("journey-submit-success");
    ASSERT_EQ(m_Server.PackTickets().size(), 1u);
    const std::string ticket = GetSharedPackTicket();
    EXPECT_EQ(ticket, m_Server.PackTickets()[0]);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_CREATE));
    m_Game.Stop();

    // Another player's game: a fresh data folder without packs.
    FreshDataFolder();
    ASSERT_TRUE(m_Game.StartAtTitle());
    ASSERT_EQ(g_PackMgr.GetPackCount(), 0);
    m_Game.RunFor(800);
    m_Player.Click(495, 562);
    Agree("journey-agree-claim");
    ASSERT_TRUE(WaitForNetwork(STATE_CLAIMTICKET));
    m_Game.RunFor(500);
    m_Player.TypeText(ticket);
    m_Game.RunFor(300);
    Shoot("journey-claimticket");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_GETPACK));
    m_Game.RunFor(300);
    Shoot("journey-getpack");
    ASSERT_TRUE(WaitForNetwork(STATE_MESSAGEBOX));
    m_Game.RunFor(500);
    Shoot("journey-getpack-received");
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPackName(), "By the lake");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_TITLE));

    // The next game's puzzle is the pack's picture.
    ASSERT_TRUE(m_Game.StartMainGameFromTitle());
    m_Game.RunFor(3000);
    EXPECT_EQ(g_PuzzleView.GetPackName(), g_PackMgr.GetPack(0)->GetUniqueName());
    // Words uncover the picture piece by piece.
    EXPECT_TRUE(m_Player.PlayUntil([&] { return m_Player.GetWordsPlayed() >= 8; }, 120000));
    m_Game.RunFor(2000);
    Shoot("journey-play");
}
