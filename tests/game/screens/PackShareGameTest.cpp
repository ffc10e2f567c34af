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
#include "game/shell/Globals.h"
#include "game/shell/Options.h"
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

    CGameTestServer m_Server;
};

TEST_F(PackShareGameTest, APackSharedFromTheCreationScreenIsClaimedFromTheTitle)
{
    ASSERT_TRUE(Start());
    ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);
    const std::string photo = (TestScratchDir() / "share-game.jpg").string();
    WriteTestPhoto(photo, 800, 600, CXIMAGE_FORMAT_JPG);
    ASSERT_NE(g_PackMgr.CreatePack("Holiday", photo), nullptr);
    Command(CMD_SET_STATE, STATE_CREATE);
    ASSERT_GE(RunUntilState(STATE_CREATE, 3000), 0);
    RunFor(600);

    Command(CMD_CREATE_SHARE);
    Agree();
    ASSERT_TRUE(WaitForState(STATE_SHARE));
    RunFor(300);
    Type("Ann\tann@example.org\tbo@example.org");
    Command(CMD_SHARE_SEND, g_BoxParams.m_nContext);
    ASSERT_TRUE(WaitForState(STATE_SUBMITSUCCESS)) << "the submission did not get its ticket";
    ASSERT_EQ(m_Server.PackTickets().size(), 1u);
    const std::string ticket = m_Server.PackTickets()[0];
    EXPECT_EQ(GetSharedPackTicket(), ticket);
    EXPECT_STREQ(g_szShareYourName, "Ann");
    RunFor(300);
    Command(CMD_BOX_OK, g_BoxParams.m_nContext);
    ASSERT_GE(RunUntilState(STATE_CREATE, 2000), 0);
    EXPECT_TRUE(g_bSkipShareAgree) << "agreed once, not asked again";

    // The pack goes from this game's list and comes back by its ticket.
    ASSERT_TRUE(g_PackMgr.RemovePack(0));
    Command(CMD_TITLE);
    ASSERT_GE(RunUntilState(STATE_TITLE, 3000), 0);
    RunFor(600);
    Command(CMD_TITLE_CLAIM_TICKET);
    Agree();
    ASSERT_TRUE(WaitForState(STATE_CLAIMTICKET));
    RunFor(300);
    Type(ticket);
    Command(CMD_BOX_SUBMIT, g_BoxParams.m_nContext);
    ASSERT_TRUE(WaitForState(STATE_MESSAGEBOX)) << "no box after the download";
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_EQ(g_PackMgr.GetPack(0)->GetPackName(), "Holiday");
    EXPECT_EQ(g_BoxParams.m_nContext, BOX_CONTEXT_PACK_RECEIVED);
    EXPECT_NE(std::string(g_BoxParams.m_szBody).find("Holiday"), std::string::npos) << g_BoxParams.m_szBody;
}

}  // namespace
