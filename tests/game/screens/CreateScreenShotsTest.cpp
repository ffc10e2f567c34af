// Under a real X server (Xvfb): the scripted player goes from the title to
// the pack-creation screen, makes packs from photos on disk through a
// stand-in for the desktop's chooser and through our own path box, and
// finds them in the list; what a player sees is kept as screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/pictures/PackMgr.h"
#include "game/screens/CreateState.h"
#include "game/shell/StateIds.h"
#include "libs/core/DataDir.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPlayer.h"

namespace fs = std::filesystem;

namespace {
class CreateScreenShotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(fs::path(std::getenv("XDG_DATA_HOME")) / "tavelore");
        ResetDataDirForTests();
        ResetMessageQueueForTests();
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
        fs::create_directories(TL_SHOT_DIR);
        m_Photos = TestScratchDir() / "shot-photos";
        fs::remove_all(m_Photos);
        fs::create_directories(m_Photos);
        // Photos of several sizes and kinds, each with its own blue band.
        WritePhoto("lake.jpg", 1024, 768, CXIMAGE_FORMAT_JPG, 300);
        WritePhoto("hill.png", 800, 600, CXIMAGE_FORMAT_PNG, 100);
        WritePhoto("tree.bmp", 480, 640, CXIMAGE_FORMAT_BMP, 200);
        WritePhoto("road.jp2", 640, 480, CXIMAGE_FORMAT_JP2, 500);
    }
    void TearDown() override
    {
        m_Game.Stop();
        SetMessageBoxHookForTests({});
        ResetDataDirForTests();
    }
    void WritePhoto(const char* name, long w, long h, unsigned long type, long blue)
    {
        WriteTestPhoto((m_Photos / name).string(), w, h, type, blue);
    }
    std::string Photo(const char* name) const { return (m_Photos / name).string(); }
    void Shoot(const std::string& name)
    {
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-" + name + ".png";
        EXPECT_TRUE(m_Game.SaveScreenshot(path)) << path;
    }
    bool WaitFor(int state) { return m_Game.RunUntil([state] { return CHeadlessGame::CurrentStateId() == state; }, 3000); }
    // The new-pack button, the name, Enter: the chooser on PATH answers.
    void MakePack(const std::string& name, const char* photo)
    {
        CFakeFileChooser chooser("echo '" + Photo(photo) + "'");
        m_Player.Click(297, 569);
        ASSERT_TRUE(WaitFor(STATE_NEWPACK));
        m_Game.RunFor(500);
        m_Player.TypeText(name);
        m_Player.PressKey(VK_RETURN);
        m_Game.RunWhileChoosing();
        ASSERT_TRUE(WaitFor(STATE_CREATE));
        m_Game.RunFor(500);
    }

    CHeadlessGame m_Game;
    CScriptedPlayer m_Player{m_Game};
    fs::path m_Photos;
};
}  // namespace

TEST_F(CreateScreenShotsTest, APlayerMakesPacksFromPhotosOnDisk)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    m_Game.RunFor(800);
    m_Player.Click(305, 562);
    ASSERT_TRUE(WaitFor(STATE_CREATE));
    m_Game.RunFor(800);
    Shoot("create-empty");

    m_Player.Click(297, 569);
    ASSERT_TRUE(WaitFor(STATE_NEWPACK));
    m_Game.RunFor(500);
    m_Player.TypeText("Summer by the lake");
    m_Game.RunFor(100);
    Shoot("newpack");
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor(STATE_CREATE));

    MakePack("Summer by the lake", "lake.jpg");
    {
        CFakeFileChooser chooser("echo '" + Photo("hill.png") + "'");
        m_Player.Click(600, 397);
        m_Game.RunWhileChoosing();
        m_Game.RunFor(500);
    }
    // A desktop without a chooser: our own path box.
    {
        CFakeFileChooser none("");
        m_Player.Click(600, 397);
        ASSERT_TRUE(WaitFor(STATE_PICTUREPATH));
        m_Game.RunFor(500);
        m_Player.TypeText(Photo("tree.bmp"));
        Shoot("create-pathbox");
        m_Player.PressKey(VK_RETURN);
        ASSERT_TRUE(WaitFor(STATE_CREATE));
        m_Game.RunFor(500);
    }
    MakePack("Walks", "road.jp2");
    MakePack("Garden", "hill.png");

    ASSERT_EQ(g_PackMgr.GetPackCount(), 3);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPackName(), "Summer by the lake");
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 3);
    EXPECT_EQ(g_PackMgr.GetPack(2)->GetPackName(), "Garden");
    // The first pack, picked in the list, shows its photos.
    m_Player.Click(CCreateState::kListX, CCreateState::kListY - 174);
    m_Game.RunFor(500);
    EXPECT_EQ(g_PackMgr.GetSelection(), 0);
    m_Player.PressKey(VK_LEFT);
    m_Game.RunFor(500);
    Shoot("create");
    m_Player.Click(50, CCreateState::kListY - 174 + 70);
    m_Game.RunFor(500);
    EXPECT_FALSE(g_PackMgr.GetPack(1)->IsEnabled());
    Shoot("create-switched-off");

    // A name too long for its row, picked: cut with its ellipsis inside the row's ring.
    MakePack("Walks along the river on the longest days of summer", "road.jp2");
    m_Player.Click(CCreateState::kListX, CCreateState::kListY - 174 + 3 * 70);
    m_Game.RunFor(500);
    EXPECT_EQ(g_PackMgr.GetSelection(), 3);
    Shoot("create-long-name");
}
