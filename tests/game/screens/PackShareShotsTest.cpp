// The pack boxes drawn from the game's own archive in a real window, each
// saved for a look (in the build's screenshots folder, or the folder the
// environment's TL_SHOT_DIR names): the share form with typed fields and
// without its fields, the submission and the download at work against a
// slow test server, the shared-pack box, and the boxes that report a pack
// received or a failure.
#include <gtest/gtest.h>

#include <string>

#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureFile.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/GetPackState.h"
#include "game/screens/ShareState.h"
#include "game/screens/SmallBoxes.h"
#include "game/screens/SubmitPackState.h"
#include "game/screens/SubmitSuccessState.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/Options.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/screens/BoxShot.h"
#include "tests/game/screens/PackShareStates.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"

namespace {

class PackShareShotsTest : public BoxShotsFixture {
protected:
    void SetUp() override
    {
        BoxShotsFixture::SetUp();
        ASSERT_EQ(g_Info.LoadGameFile("lang-english.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
        RegisterPackShareStatesForTests();
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(g_ServerPost.Init());
        g_PackMgr.Init();
    }
    void TearDown() override
    {
        g_StateMgr.Term();
        g_ServerPost.Term();
        for (int i = g_PackMgr.GetPackCount() - 1; i >= 0; --i)
            g_PackMgr.RemovePack(i);
        g_PackMgr.Term();
        g_BuildKeys.m_bSkipEmailShareDialog = false;
        m_Server.Stop();
        g_Info.Clear();
        BoxShotsFixture::TearDown();
    }

    static void CleanScreen()
    {
        for (CDirSurf* surface : {Back(), Work()})
            surface->Fill(0x3A6EA8);
    }
    // A few frames of the box on top, then its picture.
    static void Show(const std::string& name)
    {
        ASSERT_NE(Box(), nullptr) << name;
        EXPECT_GT(Box()->GetFrameWidth(), 0) << name << ": its frame was not found";
        for (int i = 0; i < 3; ++i)
            Box()->Update();
        SaveBoxShot(Work(), "shot-" + name + ".png");
    }
    static void Type(const std::string& text)
    {
        for (char c : text) {
            if (c == '\t')
                Box()->OnKeyDown(VK_TAB, 0);
            else
                Box()->OnChar(static_cast<unsigned char>(c), 0);
        }
    }

    CGameTestServer m_Server;
};

TEST_F(PackShareShotsTest, EveryPackBoxIsSavedAsThePlayerSeesIt)
{
    const std::string photos = FreshFolder("shot-photos");
    WriteTestPhoto(photos + "beach.jpg", 640, 480, CXIMAGE_FORMAT_JPG);
    ASSERT_NE(g_PackMgr.CreatePack("Summer at the lake", photos + "beach.jpg"), nullptr);
    g_PackMgr.SetSelection(0);

    CleanScreen();
    std::snprintf(g_szShareYourName, sizeof g_szShareYourName, "%s", "Ann");
    std::snprintf(g_szShareYourEmail, sizeof g_szShareYourEmail, "%s", "ann@example.org");
    ASSERT_TRUE(ShowShare(true));
    Type("\t\tbo@example.org\tcy@example.org\tdee@example.org");
    Show("share");
    g_StateMgr.PopState();

    CleanScreen();
    g_BuildKeys.m_bSkipEmailShareDialog = true;
    ASSERT_TRUE(ShowShare(true));
    Show("share-plain");
    g_StateMgr.PopState();
    g_BuildKeys.m_bSkipEmailShareDialog = false;

    // A slow server keeps both boxes at work.
    m_Server.Http().SetFault({EServerFault::Delay, 2000, 0});
    CleanScreen();
    ASSERT_TRUE(ShowSubmitPack(true));
    Show("submit-working");
    g_StateMgr.PopState();

    CleanScreen();
    ASSERT_TRUE(ShowClaimTicket(true));
    Type("T1000");
    Box()->OnCommand(0, CMD_BOX_SUBMIT, 0);
    CleanScreen();
    ASSERT_TRUE(ShowGetPack(true));
    Show("getpack-working");
    g_StateMgr.PopState();
    m_Server.Http().SetFault({});

    // The pack just shared, fetched by its ticket on a computer without it,
    // then claimed there once more.
    std::vector<uint8_t> pack = ReadFileBytes(g_PackMgr.GetPack(0)->GetPath());
    const uint32_t length = static_cast<uint32_t>(pack.size());
    for (int i = 0; i < 4; ++i)
        pack[PictureFile::kTotalSizeOffset + i] = static_cast<uint8_t>(length >> (8 * i));
    m_Server.AddPack("T1000", std::string(pack.begin(), pack.end()));
    ASSERT_TRUE(g_PackMgr.RemovePack(0));
    auto claim = [&](const char* shot, int packs) {
        ASSERT_TRUE(ShowGetPack(true));
        ASSERT_TRUE(PollUntil([] {
            if (Box())
                Box()->Update();
            return !Box();
        }));
        ASSERT_EQ(g_PackMgr.GetPackCount(), packs) << shot;
        CleanScreen();
        ASSERT_TRUE(ShowPackReceived(true));
        Show(shot);
        g_StateMgr.PopState();
    };
    for (const char* shot : {"getpack-received", "getpack-installed-already"})
        claim(shot, 1);

    // The friend adds a photo of his own; the sender's next version brings
    // one more: it joins the friend's copy. Once the copy is full, the
    // version after arrives beside it.
    const std::string sent = photos + "sent.tlp";
    WriteFileBytes(sent, pack);
    auto nextVersion = [&](long blueUntil) {
        CPictureMgr version;
        const std::vector<uint8_t> photo = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG, blueUntil);
        EXPECT_TRUE(version.InitFromFile(sent));
        EXPECT_TRUE(version.AddPictureFromMemToDatabaseFile(sent, nullptr, PictureFile::PT_JPEG,
                                                            static_cast<uint32_t>(photo.size()), photo.data(), 0));
        EXPECT_TRUE(version.WriteDatabaseFile(sent, false));
        std::vector<uint8_t> bytes = ReadFileBytes(sent);
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[PictureFile::kTotalSizeOffset + i] = static_cast<uint8_t>(size >> (8 * i));
        m_Server.AddPack("T1000", std::string(bytes.begin(), bytes.end()));
    };
    WriteTestPhoto(photos + "own.jpg", 640, 480, CXIMAGE_FORMAT_JPG, 200);
    ASSERT_TRUE(g_PackMgr.AddPicture(g_PackMgr.GetPack(0), photos + "own.jpg"));
    nextVersion(100);
    claim("getpack-extended", 1);
    while (g_PackMgr.GetPack(0)->FindFreeSlot() >= 0)
        ASSERT_TRUE(g_PackMgr.AddPicture(g_PackMgr.GetPack(0), photos + "own.jpg"));
    nextVersion(150);
    claim("getpack-beside", 2);

    CleanScreen();
    ASSERT_TRUE(ShowSubmitSuccess("http://www.tavelore.localhost/get?ticket=T1000", "T1000",
                                  "Your pack is waiting: claim ticket T1000", true));
    Show("submit-success");
    g_StateMgr.PopState();

    CleanScreen();
    ASSERT_TRUE(ShowOkBox("SUBMIT_PACK_FAILURE_TO_BIG", true, 44044));
    Show("submit-failed-too-big");
    g_StateMgr.PopState();

    CleanScreen();
    ASSERT_TRUE(ShowOkBox("GET_PACK_FAILURE", true, 44044));
    Show("getpack-failed");
    g_StateMgr.PopState();
}

}  // namespace
