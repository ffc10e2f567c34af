// The pack boxes over a plain screen with the real engine, headless, against
// the game-server stand-in: a pack shared through the form, the submission
// and the shared-pack box comes back by its claim ticket byte for byte;
// every hostile answer is refused with the installed packs untouched; the
// share form's fields, keys and pastes stay inside their texts; and a
// server that is down fails each box cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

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
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/DataDir.h"
#include "libs/net/NetSettings.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/WindowRecord.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/screens/PackShareStates.h"
#include "tests/game/shell/BoxScreenFixture.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"

namespace {

using CPosted = CPostedCommand;
using EPackFault = CGameTestServer::EPackFault;

// Every pack file of the data folder with its bytes.
std::map<std::string, std::vector<uint8_t>> PackFiles()
{
    // A map sorts by name, so two snapshots of the folder compare equal whatever order the
    // directory lists its files in.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(GetDataDir()))
        if (strcasecmp(entry.path().extension().c_str(), ".tlp") == 0)
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    return files;
}

// A pack file as a submission sends it: its size field set to its length.
std::vector<uint8_t> AsSent(std::vector<uint8_t> bytes)
{
    // EXPECT does not stop the helper, which is why the loop checks the size again before it
    // writes into the header.
    EXPECT_GT(bytes.size(), PictureFile::kHeaderSize);
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    // The lowest byte goes first: a length of 70000 is 0x00011170 and is written as 70 11 01 00.
    for (int i = 0; i < 4 && bytes.size() > PictureFile::kHeaderSize; ++i)
        bytes[PictureFile::kTotalSizeOffset + i] = static_cast<uint8_t>(length >> (8 * i));
    return bytes;
}

// Runs one box at a time over the title screen and plays the game manager's part: the tests take
// the commands a box posts, check them, and hand them back or open the next box themselves.
class PackShareBoxesTest : public BoxScreenFixture {
protected:
    void SetUp() override
    {
        BoxScreenFixture::SetUp();
        g_BoxParams.m_bFade = false;
        // Plain coloured pictures stand in for the game's art, with the set names and frame
        // numbers the boxes ask for.
        MakeSet("GAME_MESSAGEBOXES", {1, 29, 30, 31, 32}, 700, 440, [](int) { return 0x20A040u; });
        MakeSet("GAME_WORKING", {1}, 480, 320, [](int) { return 0x3F7CBDu; });
        MakeSet("GAME_WORKING_ANIMATION", {1, 2, 3, 4, 5}, 40, 40, [](int f) { return 0x101010u * f; });
        MakeSet("GAME_NUMBERS_PICTURESDOWNLOADED", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 12,
                [](int f) { return 0x111111u * f; });
        MakeSet("GAME_SHARE_EDIT", {1, 2}, 313, 20, [](int f) { return 0x202020u * f; });
        for (const char* name : {"GAME_BUTTONS_OK", "GAME_BUTTONS_CANCEL", "GAME_BUTTONS_SEND",
                                 "GAME_BUTTONS_DLGSUBMIT", "GAME_BUTTONS_COPYTOCLIPBOARD"})
            MakeSet(name, {1, 2, 3, 4}, 100, 30, [](int f) { return 0x101010u * f; });
        RegisterSmallBoxStates();
        RegisterPackShareStatesForTests();
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(g_ServerPost.Init());
        // The files must go before Init, so that the pack list starts empty and the tests can
        // count packs from zero.
        RemovePackFiles();
        g_PackMgr.Init();
        // The sender's name and address are globals that outlive a box, so a test must not inherit
        // them from the one before.
        g_szShareYourName[0] = g_szShareYourEmail[0] = '\0';
        g_nGameTime = 5000;
    }
    void TearDown() override
    {
        // The boxes go first, while the post and the pack list they work with still exist; the
        // server stops after its clients are gone.
        g_StateMgr.Term();
        g_ServerPost.Term();
        g_PackMgr.Term();
        RemovePackFiles();
        // One test turns this key on and another holds Shift; both are global state and would
        // change how the form behaves in later tests.
        g_BuildKeys.m_bSkipEmailShareDialog = false;
        ResetInputForTests();
        m_Server.Stop();
        BoxScreenFixture::TearDown();
    }

    static void RemovePackFiles()
    {
        // PackFiles returns a finished copy, so deleting files does not disturb a directory walk
        // still under way.
        for (const auto& [name, bytes] : PackFiles())
            std::filesystem::remove(GetDataDir() + name);
    }
    template <class Box = CMessageBoxState>
    static Box* Current()
    {
        // The cast gives null when the current state is not a Box, so a caller that uses the
        // result directly must already have the right box open.
        return dynamic_cast<Box*>(g_StateMgr.GetCurrentState());
    }
    static int CurrentId() { return g_StateMgr.GetCurrentState() ? g_StateMgr.GetCurrentState()->GetId() : 0; }
    static void Type(const std::string& text)
    {
        // The cast to unsigned char keeps letters above 0x7F from arriving as negative numbers.
        for (char c : text)
            Current()->OnChar(static_cast<unsigned char>(c), 0);
    }
    static void Key(WPARAM key) { Current()->OnKeyDown(key, 0); }
    // Key() carries no modifier, so Shift is recorded by passing on a message as if the window
    // loop had fetched it. The state stays until the matching key-up or ResetInputForTests.
    void HoldShift(bool down)
    {
        MSG msg{};
        msg.hwnd = m_hWnd;
        msg.message = down ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = VK_SHIFT;
        NoteRetrievedInput(msg);
    }
    // Frames until the box over the title has closed; the commands it posted.
    static std::vector<CPosted> RunUntilClosed()
    {
        // The state is checked again right after Update, since the box may close in that very
        // step. Once the title is current, Current() would be null, so Update must not be called
        // then.
        EXPECT_TRUE(PollUntil([] {
            if (CurrentId() == STATE_TITLE)
                return true;
            Current()->Update();
            return CurrentId() == STATE_TITLE;
        })) << "the box still runs";
        return TakeCommands();
    }

    // A pack of one real photo, selected.
    CPictureMgr* MakeSelectedPack(const std::string& name)
    {
        const std::string photos = FreshFolder("share-photos");
        WriteTestPhoto(photos + "beach.jpg", 640, 480, CXIMAGE_FORMAT_JPG);
        CPictureMgr* pack = g_PackMgr.CreatePack(name, photos + "beach.jpg");
        EXPECT_NE(pack, nullptr);
        // A new pack is taken to be the last in the list, so with one pack already there it is
        // selected as index 1.
        g_PackMgr.SetSelection(g_PackMgr.GetPackCount() - 1);
        return pack;
    }
    // A pack file as another player sends it: made here, then removed again.
    std::vector<uint8_t> PackOfAnotherPlayer(const std::string& name)
    {
        CPictureMgr* pack = MakeSelectedPack(name);
        // The bytes are read before RemovePack, while the file is still there. A pack that could
        // not be made gives an empty result.
        const std::vector<uint8_t> sent = pack ? AsSent(ReadFileBytes(pack->GetPath())) : std::vector<uint8_t>();
        EXPECT_TRUE(g_PackMgr.RemovePack(g_PackMgr.GetSelection()));
        return sent;
    }
    // Types the ticket into the claim-ticket box and runs the download the
    // game manager opens after it; the download's commands.
    std::vector<CPosted> ClaimPack(const std::string& ticket)
    {
        // The ticket box only reports CMD_TICKET_ENTERED and does not start the download. The test
        // takes that command and opens the download box itself, so the commands returned are the
        // download's alone.
        EXPECT_TRUE(ShowClaimTicket(true));
        Type(ticket);
        Current()->OnCommand(0, CMD_BOX_SUBMIT, 0);
        EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_TICKET_ENTERED, 0}}));
        EXPECT_TRUE(ShowGetPackIfTicket(true));
        EXPECT_EQ(CurrentId(), STATE_GETPACK);
        return RunUntilClosed();
    }
    // Submits the selected pack, as the creation screen does after Send.
    std::vector<CPosted> SubmitSelected()
    {
        EXPECT_TRUE(ShowSubmitPack(true));
        return RunUntilClosed();
    }

    // Google Test builds a new fixture for each test, so tickets, received posts and chosen
    // answers do not carry over.
    CGameTestServer m_Server;
};

TEST_F(PackShareBoxesTest, ASharedPackComesBackByItsTicketByteForByte)
{
    // The name holds a space, an ampersand and an equals sign, which would break up a form post if
    // they were sent unescaped.
    CPictureMgr* pack = MakeSelectedPack("Summer & Co=1");
    ASSERT_NE(pack, nullptr);
    // The expected bytes have the size field filled in, because the server receives that form and
    // not necessarily the bytes of the file on disk.
    const std::vector<uint8_t> expected = AsSent(ReadFileBytes(pack->GetPath()));

    ASSERT_TRUE(ShowShare(true));
    Type("Ann [A&B]");
    Key(VK_TAB);
    Type("ann@example.org");
    Key(VK_TAB);
    Type("bo@example.org");
    // Fields 0 and 1 are the sender and 2 to 5 the recipients. Two tabs lead from field 2 past
    // field 3 to field 4, so the second recipient stays empty and the next text is sent as email3.
    Key(VK_TAB);
    Key(VK_TAB);
    // Sent unescaped, this text would end email3 early and add an email2 field of its own; the
    // loop over the fields below would find it.
    Type("cy@example.org&email2=x");
    Current()->OnCommand(0, CMD_SHARE_SEND, 0);
    ASSERT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_SHARE_READY, 0}}));
    EXPECT_STREQ(g_szShareYourName, "Ann [A&B]");
    EXPECT_STREQ(g_szShareYourEmail, "ann@example.org");

    ASSERT_EQ(SubmitSelected(), (std::vector<CPosted>{{CMD_SUBMIT_DONE, 0}}));
    const std::vector<SReceived> posts = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_PACKS));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].m_eScheme, EWireScheme::SimpBin);
    const FormFields& fields = posts[0].m_Fields;
    EXPECT_EQ(FormField(fields, "fromname"), EscapeForTest("Ann [A&B]"));
    EXPECT_EQ(FormField(fields, "fromaddress"), "ann@example.org");
    EXPECT_EQ(FormField(fields, "packname"), EscapeForTest("Summer & Co=1"));
    EXPECT_EQ(FormField(fields, "email1"), "bo@example.org");
    EXPECT_EQ(FormField(fields, "email3"), EscapeForTest("cy@example.org&email2=x"));
    // An empty recipient is left out of the post altogether, and those after it keep their
    // numbers: the third stays email3 and does not move up to email2.
    for (const auto& [key, value] : fields)
        EXPECT_TRUE(key != "email2" && key != "email4") << key << " sent for an empty recipient";

    const SSubmitAnswer& answer = GetSubmitAnswer();
    ASSERT_EQ(m_Server.PackTickets(), std::vector<std::string>{answer.m_sClaimTicket});
    const std::string stored = m_Server.SubmittedPack(answer.m_sClaimTicket);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), expected);

    // The shared-pack box, opened by its id as the creation screen does,
    // shows the answer; copying leaves it open.
    ASSERT_TRUE(OpenSmallBox(STATE_SUBMITSUCCESS, true));
    EXPECT_STREQ(GetSharedPackTicket(), answer.m_sClaimTicket.c_str());
    EXPECT_STREQ(GetSharedPackLink(), answer.m_sDownloadLink.c_str());
    // The second press shows that the copy button still works after the first and that neither
    // press closes the box.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(Current()->OnCommand(0, CMD_COPY_SHARE_TEXT, 0));
        EXPECT_EQ(CurrentId(), STATE_SUBMITSUCCESS);
    }
    char clipboard[256];
    ASSERT_TRUE(GetClipboardText(clipboard, sizeof clipboard));
    EXPECT_EQ(clipboard, answer.m_sClipboardText);
    Current()->OnCommand(0, CMD_BOX_OK, 0);
    EXPECT_EQ(CurrentId(), STATE_TITLE);

    // Into a fresh pack list, by the ticket typed in small letters.
    g_PackMgr.Term();
    // The list is closed before its files are deleted and opened again afterwards, so the one pack
    // counted below can only have come from the server.
    RemovePackFiles();
    g_PackMgr.Init();
    std::string typed = answer.m_sClaimTicket;
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(ClaimPack(typed), (std::vector<CPosted>{{CMD_PACK_RECEIVED, 0}}));
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    EXPECT_TRUE(WasPackAdded());
    EXPECT_EQ(GetAddedPackName(), "Summer & Co=1");
    CPictureMgr* received = g_PackMgr.GetPack(0);
    EXPECT_EQ(received->GetPictureCount(), 1);
    // The installed file keeps the size field as it was sent, so the comparison is with the sent
    // form here too.
    EXPECT_EQ(ReadFileBytes(received->GetPath()), expected);
    // The data folder's path ends in a separator, and parent_path strips it: "/x/data/" and
    // "/x/data/a.tlp" both give "/x/data".
    EXPECT_EQ(std::filesystem::path(received->GetPath()).parent_path(),
              std::filesystem::path(GetDataDir()).parent_path());
    // With a start position of 0, rfind looks only at the beginning, so this checks that the file
    // name starts with the prefix.
    EXPECT_EQ(std::filesystem::path(received->GetPath()).filename().string().rfind("Tavelore_", 0), 0u);
}

TEST_F(PackShareBoxesTest, EveryHostileAnswerIsRefusedAndTheInstalledPacksStayAsTheyWere)
{
    CPictureMgr* pack = MakeSelectedPack("Kept");
    ASSERT_NE(pack, nullptr);
    const std::vector<uint8_t> sent = AsSent(ReadFileBytes(pack->GetPath()));
    // GOOD is the very pack already installed. Delivered intact it would be reported as received,
    // so a failure on that ticket below comes from the spoiled answer and not from the pack.
    m_Server.AddPack("GOOD", std::string(sent.begin(), sent.end()));
    const auto before = PackFiles();
    const struct {
        EPackFault m_eFault;
        const char* m_pszTicket;
    } cases[] = {
        {EPackFault::TruncatedPack, "GOOD"}, {EPackFault::OversizedPack, "GOOD"},
        {EPackFault::DotDotNames, "GOOD"},   {EPackFault::AbsoluteNames, "GOOD"},
        {EPackFault::RefusedList, "GOOD"},   {EPackFault::None, "NOSUCHTICKET"},
    };
    for (const auto& c : cases) {
        m_Server.SetPackFault(c.m_eFault);
        EXPECT_EQ(ClaimPack(c.m_pszTicket), (std::vector<CPosted>{{CMD_PACK_FAILED, 0}}))
            << static_cast<int>(c.m_eFault);
        EXPECT_FALSE(WasPackAdded());
        EXPECT_EQ(g_PackMgr.GetPackCount(), 1) << static_cast<int>(c.m_eFault);
        // Names and bytes are both compared, so a leftover partial file or a changed pack would be
        // noticed even when the count is still 1.
        EXPECT_EQ(PackFiles(), before) << static_cast<int>(c.m_eFault);
    }
    // Nothing may be written outside the data folder either: the first path is absolute, the
    // second lies one level above the folder.
    EXPECT_FALSE(std::filesystem::exists("/tmp/tavelore-x.tlp"));
    EXPECT_FALSE(std::filesystem::exists(GetDataDir() + "../x.tlp"));

    // Another player's pack installs beside the first, and a second file
    // that fails after it does not undo it.
    const std::vector<uint8_t> other = PackOfAnotherPlayer("Other");
    m_Server.AddPack("OTHER", std::string(other.begin(), other.end()));
    m_Server.SetPackFault(EPackFault::MissingSecondFile);
    EXPECT_EQ(ClaimPack("OTHER"), (std::vector<CPosted>{{CMD_PACK_RECEIVED, 0}}));
    EXPECT_TRUE(WasPackAdded());
    // Making and removing "Other" took the count from 1 to 2 and back, so the second pack counted
    // here is the downloaded one.
    EXPECT_EQ(g_PackMgr.GetPackCount(), 2);
}

TEST_F(PackShareBoxesTest, ATicketClaimedAgainSaysItsPackIsInstalledAlready)
{
    const std::vector<uint8_t> pack = PackOfAnotherPlayer("Twice");
    m_Server.AddPack("TWICE", std::string(pack.begin(), pack.end()));
    ASSERT_EQ(ClaimPack("TWICE"), (std::vector<CPosted>{{CMD_PACK_RECEIVED, 0}}));
    ASSERT_EQ(g_PackMgr.GetPackCount(), 1);
    const auto installed = PackFiles();
    for (int claim = 0; claim < 2; ++claim) {
        // A repeated claim posts the same command as a new one. Only WasPackAdded tells the two
        // apart, while the pack's name is still filled in for the box to show.
        EXPECT_EQ(ClaimPack("TWICE"), (std::vector<CPosted>{{CMD_PACK_RECEIVED, 0}}));
        EXPECT_FALSE(WasPackAdded());
        EXPECT_EQ(GetAddedPackName(), "Twice");
        EXPECT_EQ(g_PackMgr.GetPackCount(), 1) << "no second copy of the same pack";
        EXPECT_EQ(PackFiles(), installed);
    }
    // The box says so in the game's own words.
    const std::vector<uint8_t> texts =
        ReadFileBytes(std::string(std::getenv("TL_SOURCE_DIR")) + "/data/MAIN/info/lang-english.zuf");
    // The texts are needed only while the box is being opened. ShowPackReceived puts the finished
    // body into g_BoxParams, which still holds it after g_Info is cleared.
    g_Info.LoadFromMemory(reinterpret_cast<const char*>(texts.data()), texts.size());
    ASSERT_TRUE(ShowPackReceived(true));
    g_Info.Clear();
    const std::string said = g_BoxParams.m_szBody;
    EXPECT_NE(said.find("\"Twice\" is installed already"), std::string::npos) << said;
    EXPECT_NE(said.find("on the My Picture Packs screen"), std::string::npos) << "the screen by its own title";
    EXPECT_EQ(said.find("photo"), std::string::npos) << said;
}

TEST_F(PackShareBoxesTest, CancelEndsTheDownloadAndReportsWhatArrivedBefore)
{
    // The server holds its answer back, so the download is still waiting when Escape is pressed.
    m_Server.Http().SetFault({EServerFault::Hold, 0, 0});
    ASSERT_TRUE(ShowClaimTicket(true));
    Type("SLOW");
    Current()->OnCommand(0, CMD_BOX_SUBMIT, 0);
    TakeCommands();
    ASSERT_TRUE(ShowGetPack(true));
    Current()->Update();
    Key(VK_ESCAPE);
    // Escape only posts the cancel command with the box's context; the box acts on it when the
    // command is delivered, which the test does next.
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_BOX_CANCEL, g_BoxParams.m_nContext}}));
    Current()->OnCommand(0, CMD_BOX_CANCEL, 0);
    // A cancelled download still ends with a result. Nothing had arrived here, so that result is
    // CMD_PACK_FAILED.
    EXPECT_EQ(RunUntilClosed(), (std::vector<CPosted>{{CMD_PACK_FAILED, 0}}));
}

TEST_F(PackShareBoxesTest, ASubmissionThatCannotSucceedPostsTheFailure)
{
    MakeSelectedPack("Sent");
    const struct {
        EPackFault m_eFault;
        const char* m_pszWhat;
    } cases[] = {
        {EPackFault::OverflowingTicket, "a ticket no box can hold"},
        {EPackFault::NoClipboardText, "an answer without its clipboard text"},
    };
    for (const auto& c : cases) {
        m_Server.SetPackFault(c.m_eFault);
        EXPECT_EQ(SubmitSelected(), (std::vector<CPosted>{{CMD_SUBMIT_FAILED, 0}})) << c.m_pszWhat;
        // Every failed submission posts the same command, so the too-big flag must stay off here
        // or the player would be told the wrong reason.
        EXPECT_FALSE(WasSubmitTooBig()) << c.m_pszWhat;
        // An answer that is refused must leave no ticket behind, even if the server did send one.
        EXPECT_TRUE(GetSubmitAnswer().m_sClaimTicket.empty()) << c.m_pszWhat;
    }
    m_Server.SetPackFault(EPackFault::None);

    // Nothing to send: no pack selected, or a pack whose file was cut short on the disk.
    const size_t stored = m_Server.PackTickets().size();
    const int selected = g_PackMgr.GetSelection();
    g_PackMgr.SetSelection(-1);
    EXPECT_EQ(SubmitSelected(), (std::vector<CPosted>{{CMD_SUBMIT_FAILED, 0}}));
    g_PackMgr.SetSelection(selected);
    // The pack was whole when it was listed and is cut to 100 bytes only afterwards, so the
    // submission has to notice the state of the file when it sends.
    WriteFileBytes(g_PackMgr.GetPack(selected)->GetPath(), std::vector<uint8_t>(100, 1));
    EXPECT_EQ(SubmitSelected(), (std::vector<CPosted>{{CMD_SUBMIT_FAILED, 0}}));
    EXPECT_EQ(m_Server.PackTickets().size(), stored) << "nothing was sent";
}

TEST_F(PackShareBoxesTest, APackTooBigToSendSaysSoAndSendsNothing)
{
    // A pack whose file grew on the disk past what one transfer holds.
    CPictureMgr* pack = MakeSelectedPack("Big");
    ASSERT_NE(pack, nullptr);
    std::vector<uint8_t> bytes = ReadFileBytes(pack->GetPath());
    // The limit itself is already too much: a file of exactly kTransferBytes is refused, not only
    // one that is longer.
    bytes.resize(PackServer::kTransferBytes, 7);
    WriteFileBytes(pack->GetPath(), bytes);
    EXPECT_EQ(SubmitSelected(), (std::vector<CPosted>{{CMD_SUBMIT_FAILED, 0}}));
    EXPECT_TRUE(WasSubmitTooBig());
    // The size is judged before anything goes out, so the server must not have seen even an
    // incomplete post.
    EXPECT_TRUE(m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_PACKS)).empty());
}

TEST_F(PackShareBoxesTest, WithTheServerDownBothBoxesFailCleanly)
{
    MakeSelectedPack("Offline");
    // TearDown calls Stop once more after this, so Stop has to bear a second call.
    m_Server.Stop();
    CRefusingPort refusing;
    ASSERT_TRUE(refusing.IsValid());
    // Connections are now refused instead of reaching some other host. The object has to live
    // until both boxes have finished, so it stays in scope to the end of the test.
    refusing.RouteAllHostsHere();
    EXPECT_EQ(SubmitSelected(), (std::vector<CPosted>{{CMD_SUBMIT_FAILED, 0}}));
    EXPECT_FALSE(WasSubmitTooBig());
    EXPECT_EQ(ClaimPack("ANY"), (std::vector<CPosted>{{CMD_PACK_FAILED, 0}}));
    EXPECT_EQ(g_PackMgr.GetPackCount(), 1);
}

TEST_F(PackShareBoxesTest, CancellingARunningSubmissionClosesWithoutACommand)
{
    MakeSelectedPack("Slow");
    m_Server.Http().SetFault({EServerFault::Hold, 0, 0});
    ASSERT_TRUE(ShowSubmitPack(true));
    Current()->Update();
    // This makes sure that Escape meets a transfer under way; a submission that had already ended
    // would close the box by another path.
    ASSERT_TRUE(Current<CSubmitPackState>()->IsRunning());
    Key(VK_ESCAPE);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_BOX_CANCEL, g_BoxParams.m_nContext}}));
    Current()->OnCommand(0, CMD_BOX_CANCEL, 0);
    // Unlike a cancelled download, which reports CMD_PACK_FAILED, a cancelled submission closes
    // without telling the game anything.
    EXPECT_TRUE(RunUntilClosed().empty());
}

TEST_F(PackShareBoxesTest, TheOfferedNameAndAddressAreSelectedSoThatTypingReplacesThem)
{
    // The texts must be set before ShowShare, because the form offers what they hold when it
    // opens.
    strcpy(g_szShareYourName, "Ann");
    strcpy(g_szShareYourEmail, "ann@example.org");
    MakeSelectedPack("Offered");
    ASSERT_TRUE(ShowShare(true));
    CShareState* form = Current<CShareState>();
    EXPECT_TRUE(form->GetField(0).IsSelected());
    EXPECT_TRUE(form->GetField(1).IsSelected());
    EXPECT_FALSE(form->GetField(2).IsSelected()) << "an empty field offers nothing";
    // The B replaces the selected "Ann" and ends the selection; the o and the b are then added
    // after it, giving "Bob".
    Type("Bob");
    EXPECT_STREQ(form->GetField(0).GetText(), "Bob");
    Key(VK_TAB);
    // Backspace arrives as a character and not as a key press, which is why it goes through Type.
    Type("\b");
    EXPECT_STREQ(form->GetField(1).GetText(), "") << "Backspace clears the whole offered address";
    Type("bob@example.org");
    Current()->OnCommand(0, CMD_SHARE_SEND, 0);
    EXPECT_STREQ(g_szShareYourName, "Bob");
    EXPECT_STREQ(g_szShareYourEmail, "bob@example.org");
}

TEST_F(PackShareBoxesTest, TheFormsFieldsTakeTabClicksAndPastesWithinTheirTexts)
{
    strcpy(g_szShareYourName, "Ann");
    strcpy(g_szShareYourEmail, "ann@example.org");
    MakeSelectedPack("Form");
    ASSERT_TRUE(ShowShare(true));
    CShareState* form = Current<CShareState>();
    EXPECT_EQ(form->GetFocus(), 0);
    EXPECT_STREQ(form->GetField(0).GetText(), "Ann");
    EXPECT_STREQ(form->GetField(1).GetText(), "ann@example.org");

    // Tab runs forward round the six fields, Shift+Tab back.
    for (int expected : {1, 2, 3, 4, 5, 0}) {
        Key(VK_TAB);
        EXPECT_EQ(form->GetFocus(), expected);
    }
    // Starting from field 0, one step back wraps to field 5. Shift is let go afterwards, or the
    // later tabs would run backwards too.
    HoldShift(true);
    Key(VK_TAB);
    EXPECT_EQ(form->GetFocus(), 5);
    HoldShift(false);

    // A click on a field's edge takes the focus; one beside it does not.
    const POINT third = form->GetFieldPlace(3);
    // A field's place is its centre, so this point is the upper right corner of the hit area, and
    // it still counts as inside.
    form->OnLButtonDown(0, third.x + CShareState::kHitWidth / 2, third.y - CShareState::kHitHeight / 2);
    EXPECT_EQ(form->GetFocus(), 3);
    // Field 3 already has the focus, so this shows that a click 30 pixels past the edge does not
    // take it away.
    form->OnLButtonDown(0, third.x + CShareState::kHitWidth / 2 + 30, third.y);
    EXPECT_EQ(form->GetFocus(), 3);

    // Typing and pasting stop at what the kept texts hold; a paste loses its
    // line breaks and tabs.
    Type(std::string(100, 'r'));
    EXPECT_EQ(strlen(form->GetField(3).GetText()), static_cast<size_t>(CShareState::kFieldChars));
    // The focus goes from 3 to 4, to 5 and round to 0.
    for (int i = 0; i < 3; ++i)
        Key(VK_TAB);  // on to the sender name
    ASSERT_TRUE(SetClipboardText(("Bo\r\nBy\t" + std::string(300, 'z')).c_str()));
    form->OnCommand(0, CMD_PASTE, 0);
    // Without the line break and the tab the paste begins with "BoBy", and 57 of the 300 z's fill
    // it up to 61 characters. The offered "Ann" is gone because a paste replaces selected text as
    // typing does.
    EXPECT_EQ(std::string(form->GetField(0).GetText()), ("BoBy" + std::string(300, 'z')).substr(0, 61));
    // Each Backspace takes one letter, 61 down to 59, so pasted text is not left selected.
    Type("\b\b");
    EXPECT_EQ(strlen(form->GetField(0).GetText()), 59u);
    Current()->OnCommand(0, CMD_SHARE_SEND, 0);
    EXPECT_EQ(strlen(g_szShareYourName), 59u);
    // Recipients count from 0 and begin at field 2, so recipient 1 is field 3 with its 100 typed
    // letters cut to 61, and recipient 0 is the field left empty.
    EXPECT_EQ(std::string(GetShareRecipient(1)), std::string(61, 'r'));
    EXPECT_STREQ(GetShareRecipient(0), "");
    // The send command's result is taken away here, so the checks on the second form see only what
    // that form posts.
    TakeCommands();

    // Cancel keeps nothing.
    ASSERT_TRUE(ShowShare(true));
    Type("X");
    Key(VK_ESCAPE);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_BOX_CANCEL, g_BoxParams.m_nContext}}));
    Current()->OnCommand(0, CMD_BOX_CANCEL, 0);
    EXPECT_EQ(CurrentId(), STATE_TITLE);
    // The X went into the form's field only. The kept name changes on sending, so after Cancel it
    // still has its 59 letters.
    EXPECT_EQ(strlen(g_szShareYourName), 59u);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(PackShareBoxesTest, WithoutTheEmailDialogTheFormSendsAndKeepsTheOldTexts)
{
    strcpy(g_szShareYourName, "Old");
    // The key has to be on before the form opens and is handled; TearDown turns it off again.
    g_BuildKeys.m_bSkipEmailShareDialog = true;
    ASSERT_TRUE(ShowShare(true));
    Type("New");
    ASSERT_TRUE(SetClipboardText("Pasted"));
    Current()->OnCommand(0, CMD_PASTE, 0);
    Key(VK_RETURN);
    // Return posts the send command just as Escape posts cancel, and the form does its work only
    // when that command is delivered. CMD_SHARE_READY therefore comes in the second step.
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_SHARE_SEND, g_BoxParams.m_nContext}}));
    Current()->OnCommand(0, CMD_SHARE_SEND, 0);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_SHARE_READY, 0}}));
    // Neither the typed nor the pasted text reaches the kept name, yet the submission goes ahead.
    EXPECT_STREQ(g_szShareYourName, "Old");
}

}  // namespace
