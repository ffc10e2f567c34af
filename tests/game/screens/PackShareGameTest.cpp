// Sharing and claiming a pack inside the whole game against the test
// server: from the pack-creation screen's share button through the
// agreement, the share form, the submission and the shared-pack box, then
// from the title's claim-ticket button through the agreement, the ticket
// box and the download to the box that names the pack received.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameMgr.h"
#include "game/pictures/PackMgr.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/CreateState.h"
#include "game/screens/ShareState.h"
#include "game/screens/SubmitSuccessState.h"
#include "game/screens/TitleState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Messages.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/screens/ScreensGame.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/ScratchDir.h"

namespace {

class PackShareGameTest : public ScreensGame {
protected:
    void SetUp() override
    {
        ScreensGame::SetUp();
        ASSERT_TRUE(m_Server.Start());
        SetBuildKeys("SKIP_LOGO_1=true\n");
    }
    void TearDown() override
    {
        ScreensGame::TearDown();
        m_Server.Stop();
    }

    void Command(int id, LPARAM lParam = 0)
    {
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(id), lParam);
        RunFor(300);
    }
    void Type(const std::string& text)
    {
        for (char c : text) {
            if (c == '\t')
                g_GameMgr.OnKeyDown(VK_TAB, 0);
            else
                g_GameMgr.OnChar(static_cast<unsigned char>(c), 0);
            Frame();
        }
    }
    // The agreement box up: tick its box and agree.
    void Agree()
    {
        ASSERT_EQ(CurrentStateId(), STATE_LEGALAGREE);
        RunFor(300);
        Command(CMD_LEGAL_AGREED_ON, g_BoxParams.m_nContext);
        Command(LEGAL_AGREED, g_BoxParams.m_nContext);
    }
    // Frames until the state is up, the network answering in real time.
    bool WaitForState(int id)
    {
        return PollUntil([&] {
            Frame();
            return CurrentStateId() == id;
        });
    }
    // From the creation screen with a pack selected: share it, agreeing the
    // first time, and come back to the screen; the claim ticket it got.
    std::string ShareFromCreateScreen()
    {
        const size_t shared = m_Server.PackTickets().size();
        Command(CMD_CREATE_SHARE);
        if (!g_bSkipShareAgree)
            Agree();
        EXPECT_TRUE(WaitForState(STATE_SHARE));
        RunFor(300);
        Type("Ann\tann@example.org\tbo@example.org");
        Command(CMD_SHARE_SEND, g_BoxParams.m_nContext);
        EXPECT_TRUE(WaitForState(STATE_SUBMITSUCCESS)) << "the submission did not get its ticket";
        if (m_Server.PackTickets().size() != shared + 1)
            return {};
        const std::string ticket = m_Server.PackTickets().back();
        EXPECT_EQ(GetSharedPackTicket(), ticket);
        RunFor(300);
        Command(CMD_BOX_OK, g_BoxParams.m_nContext);
        EXPECT_GE(RunUntilState(STATE_CREATE, 2000), 0);
        return ticket;
    }
    // From the title: the claim-ticket button, the agreement the first time,
    // the ticket typed and the download, up to the box that tells the result.
    void ClaimFromTitle(const std::string& ticket)
    {
        ASSERT_EQ(CurrentStateId(), STATE_TITLE);
        RunFor(600);
        Command(CMD_TITLE_CLAIM_TICKET);
        if (!g_bSkipClaimAgree)
            Agree();
        ASSERT_TRUE(WaitForState(STATE_CLAIMTICKET));
        RunFor(300);
        Type(ticket);
        Command(CMD_BOX_SUBMIT, g_BoxParams.m_nContext);
        ASSERT_TRUE(WaitForState(STATE_MESSAGEBOX)) << "no box after the download";
        EXPECT_EQ(g_BoxParams.m_nContext, BOX_CONTEXT_PACK_RECEIVED);
    }
    // The game started, a pack "Holiday" made of one photo, and the creation
    // screen open; the pack, null when a step failed.
    CPictureMgr* StartWithPackOnCreateScreen(const std::string& photoName)
    {
        if (!Start() || RunUntilState(STATE_TITLE, 3000) < 0)
            return nullptr;
        const std::string photo = (TestScratchDir() / photoName).string();
        WriteTestPhoto(photo, 800, 600, CXIMAGE_FORMAT_JPG);
        CPictureMgr* pack = g_PackMgr.CreatePack("Holiday", photo);
        Command(CMD_SET_STATE, STATE_CREATE);
        if (RunUntilState(STATE_CREATE, 3000) < 0)
            return nullptr;
        RunFor(600);
        return pack;
    }

    CGameTestServer m_Server;
};

TEST_F(PackShareGameTest, APackSharedFromTheCreationScreenIsClaimedFromTheTitle)
{
    ASSERT_NE(StartWithPackOnCreateScreen("share-game.jpg"), nullptr);

    const std::string ticket = ShareFromCreateScreen();
    ASSERT_FALSE(ticket.empty());
    ASSERT_EQ(m_Server.PackTickets().size(), 1u);
    EXPECT_STREQ(g_szShareYourName, "Ann");
    EXPECT_TRUE(g_bSkipShareAgree) << "agreed once, not asked again";

    // The pack goes from this game's list and comes back by its ticket.
    ASSERT_TRUE(g_PackMgr.RemovePack(0));
    Command(CMD_TITLE);
    ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);
    ClaimFromTitle(ticket);
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPackName(), "Holiday");
    EXPECT_NE(std::string(g_BoxParams.m_szBody).find("Holiday"), std::string::npos) << g_BoxParams.m_szBody;
}

// The share form takes accented letters as the desktop types them, refuses
// with a word a letter it cannot show, and sends the names one byte a letter.
TEST_F(PackShareGameTest, TheShareFormKeepsAccentedLettersAndRefusesWithAWordWhatItCannotShow)
{
    ASSERT_NE(StartWithPackOnCreateScreen("share-accents.jpg"), nullptr);
    Command(CMD_CREATE_SHARE);
    if (!g_bSkipShareAgree)
        Agree();
    ASSERT_TRUE(WaitForState(STATE_SHARE));
    RunFor(300);
    auto* form = dynamic_cast<CShareState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(form, nullptr);
    g_GameMgr.OnChar(0x4E2D, 0);  // a letter of no Western code page
    EXPECT_EQ(form->GetRefusingField(), 0);
    Type("Zo\xEB");
    EXPECT_EQ(form->GetRefusingField(), -1) << "the word goes with the next letter";
    EXPECT_STREQ(form->GetField(0).GetText(), "Zo\xEB");
    Type("\tzoe@example.org\t");
    ASSERT_TRUE(SetClipboardText("bj\xF6rk@example.org"));
    Command(CMD_PASTE);
    EXPECT_STREQ(form->GetField(2).GetText(), "bj\xF6rk@example.org");
    Command(CMD_SHARE_SEND, g_BoxParams.m_nContext);
    ASSERT_TRUE(WaitForState(STATE_SUBMITSUCCESS));
    const std::vector<SReceived> posts = m_Server.ReceivedOn(m_Server.Http().Requests().back().m_sPath);
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(FormField(posts.back().m_Fields, "fromname"), EscapeForTest("Zo\xEB"));
    EXPECT_EQ(FormField(posts.back().m_Fields, "email1"), EscapeForTest("bj\xF6rk@example.org"));
    EXPECT_STREQ(g_szShareYourName, "Zo\xEB");
}

// A player shares a pack, adds photos to it and shares it again; his friend,
// who claimed the first ticket and played its pictures, claims the second
// and gets the whole newer pack in place of his copy, told so in the box;
// the first ticket claimed again later takes none of it away.
TEST_F(PackShareGameTest, APackSharedAgainWithMorePhotosArrivesWholeAtAFriendHoldingItsFirstVersion)
{
    CPictureMgr* pack = StartWithPackOnCreateScreen("share-first.jpg");
    ASSERT_NE(pack, nullptr);
    const std::string second = (TestScratchDir() / "share-second.png").string();
    WriteTestPhoto(second, 640, 480, CXIMAGE_FORMAT_PNG, 200);
    const std::string firstTicket = ShareFromCreateScreen();
    ASSERT_FALSE(firstTicket.empty());
    ASSERT_TRUE(g_PackMgr.AddPicture(pack, second));
    const std::string secondTicket = ShareFromCreateScreen();
    ASSERT_FALSE(secondTicket.empty());
    ASSERT_NE(firstTicket, secondTicket);

    // The friend's game holds the first version, played a few times.
    ASSERT_TRUE(g_PackMgr.RemovePack(0));
    Command(CMD_TITLE);
    ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);
    ClaimFromTitle(firstTicket);
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    CPictureMgr* held = g_PackMgr.GetPack(0);
    ASSERT_EQ(held->GetPictureCount(), 1);
    held->GetSlot(0)->m_nUseCount = 4;
    const std::string path = held->GetPath();
    Command(CMD_BOX_OK, g_BoxParams.m_nContext);
    ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);

    ClaimFromTitle(secondTicket);
    EXPECT_NE(std::string(g_BoxParams.m_szBody).find("\"Holiday\" has been updated"), std::string::npos)
        << g_BoxParams.m_szBody;
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1) << "the newer version takes the place of the first";
    CPictureMgr* updated = g_PackMgr.GetPack(0);
    EXPECT_EQ(updated->GetPath(), path);
    ASSERT_EQ(updated->GetPictureCount(), 2) << "both photos arrived";
    EXPECT_EQ(updated->GetSlot(0)->m_nUseCount, 4u) << "the picture played before keeps its count";
    EXPECT_EQ(updated->GetSlot(1)->m_nUseCount, 0u);
    for (int slot = 0; slot < 2; ++slot) {
        CxImage image;
        EXPECT_TRUE(g_PackMgr.LoadPlayablePicture(updated->GetSlot(slot), image)) << slot;
    }

    // The first ticket claimed once more brings the older version: nothing is taken away.
    Command(CMD_BOX_OK, g_BoxParams.m_nContext);
    ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);
    ClaimFromTitle(firstTicket);
    EXPECT_NE(std::string(g_BoxParams.m_szBody).find("\"Holiday\" is installed already"), std::string::npos)
        << g_BoxParams.m_szBody;
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPictureCount(), 2) << "both photos stay";
    CPictureMgr reread;
    ASSERT_TRUE(reread.InitFromFile(path));
    EXPECT_EQ(reread.GetPictureCount(), 2);
}

}  // namespace
