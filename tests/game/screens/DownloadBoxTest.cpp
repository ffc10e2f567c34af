// The picture-list download box over the real engine, headless, against the
// game test server: new pictures land in the picture database and can be
// played; a list with nothing new goes on to the word update; every hostile
// answer is refused with nothing stored and the database file byte for byte
// as it was; a server that is down or answers an error page gives the error
// box; the once-a-run and never-download rules; the check boxes; Esc and
// Cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/pictures/PictureDatabase.h"
#include "game/play/DictUpdate.h"
#include "game/play/WordLists.h"
#include "game/screens/DownloadState.h"
#include "game/screens/RunFacts.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/net/NetSettings.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/shell/BoxScreenFixture.h"
#include "tests/support/GameTestServer.h"

namespace {

// The installed pictures take the numbers 1 to 3, so 4 is the first new number and the one the
// list request sends as nextimage.
constexpr int kInstalled = 3;

// The test server takes picture bodies as strings. The iterator pair keeps the full length, zero
// bytes included.
std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string Photo(long width, long height, unsigned long kitType)
{
    return AsText(EncodeTestPhoto(width, height, kitType));
}

// Each test gets its own server and a database file of three pictures in a fresh folder. The
// picture manager, word trees, update id and download flags are process globals, so SetUp puts
// them in a known state and TearDown ends or resets them for the next test.
class DownloadBoxTest : public BoxScreenFixture {
protected:
    void SetUp() override
    {
        BoxScreenFixture::SetUp();
        g_BoxParams.m_bFade = false;
        MakeSet("GAME_MESSAGEBOXES", {21, 23}, 480, 400, [](int f) { return 0x102040u * f; });
        MakeSet("GAME_WORKING", {1, 2}, 480, 320, [](int) { return 0x203060u; });
        MakeSet("GAME_WORKING_ANIMATION", {1, 2, 3, 4, 5}, 48, 48, [](int f) { return 0x111111u * f; });
        for (const char* name : {"GAME_BUTTONS_OK", "GAME_BUTTONS_CANCEL", "GAME_BUTTONS_YES", "GAME_BUTTONS_NO"})
            MakeSet(name, {1, 2, 3, 4}, 100, 30, [](int f) { return 0x101010u * f; });
        MakeSet("GAME_CHECKBOXES", {1, 2, 3, 4}, 22, 22, [](int f) { return 0x202020u * f; });
        // The maker has to be registered before Open() can push STATE_DOWNLOAD.
        g_StateMgr.RegisterStateMaker(STATE_DOWNLOAD, [] { return static_cast<CState*>(new CDownloadState()); });

        m_sDatabase = FreshFolder("download") + "Tavelore.dat";
        std::vector<FixturePicture> installed;
        for (int id = 1; id <= kInstalled; ++id)
            installed.push_back({id, 320, 240, 0, EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG)});
        WriteFixtureFile(m_sDatabase, false, installed);
        ASSERT_TRUE(OpenPictureDatabase(g_PictureMgr, m_sDatabase));
        // The manager writes the file once itself before the snapshot is taken, so later
        // comparisons are against its own output and not against the fixture writer's.
        ASSERT_TRUE(g_PictureMgr.WriteDatabaseFile(m_sDatabase, false));
        m_InstalledFile = ReadFileBytes(m_sDatabase);

        for (CWordTree* tree : {&g_AddWords, &g_BadWords, &g_RemoveWords})
            ASSERT_TRUE(tree->Init());
        // The update id outlives the test, so it is kept for TearDown. At 0, the edit numbered 1
        // in the word update test counts as new.
        m_nSavedUpdateId = g_nLastUpdateProcessed;
        g_nLastUpdateProcessed = 0;
        g_DictUpdate.Init();
        // All three flags steer what the box does on opening: with them cleared it starts at the
        // question.
        g_bPictureListDownloaded = false;
        g_bAlwaysDownload = g_bNeverDownload = false;
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(g_ServerPost.Init());
    }
    void TearDown() override
    {
        // The states go first, while the post and word update objects a box may still be using
        // exist. The server stops only after its client has ended.
        g_StateMgr.Term();
        g_DictUpdate.Term();
        g_ServerPost.Term();
        m_Server.Stop();
        for (CWordTree* tree : {&g_AddWords, &g_BadWords, &g_RemoveWords})
            tree->Term();
        g_nLastUpdateProcessed = m_nSavedUpdateId;
        g_PictureMgr.Term();
        g_bAlwaysDownload = g_bNeverDownload = false;
        g_bPictureListDownloaded = false;
        BoxScreenFixture::TearDown();
    }

    // Null as soon as another state, or none, is current. The tests take that as the sign that the
    // box has closed.
    static CDownloadState* Download() { return dynamic_cast<CDownloadState*>(g_StateMgr.GetCurrentState()); }
    // Gives 0 when there is no box, so a condition can ask for the step even after the box has
    // closed.
    static int Step() { return Download() ? Download()->GetStep() : 0; }
    // True only if the box is really the current state after the push. A box that has nothing to
    // do still opens, and closes in its first Update().
    static bool Open() { return g_StateMgr.PushState(STATE_DOWNLOAD, 0, 0, 0) && Download(); }

    // Frames of the box, the commands it posts handed back to it, until the
    // condition holds; the clock moves 2 ms a frame. It gives up once the
    // server has had no request for maxQuietMs, so a long list on a loaded
    // machine is not taken for a box that stopped.
    bool RunUntil(const std::function<bool()>& condition, int maxQuietMs = 30000)
    {
        // The deadline is in real time, since the answers come over a real socket, while the box
        // sees only the 2 ms steps of m_Clock.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxQuietMs);
        int requests = m_Server.Http().RequestCount();
        while (!condition()) {
            // Each new request starts the quiet time again. With 99 pictures the whole run may
            // take far longer than maxQuietMs, as long as no single gap does.
            if (m_Server.Http().RequestCount() != requests) {
                requests = m_Server.Http().RequestCount();
                end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxQuietMs);
            }
            if (std::chrono::steady_clock::now() > end)
                return false;
            // TakeCommands() empties the queue. The box is looked up again for each command
            // because the one before may have closed it.
            for (const CPostedCommand& posted : TakeCommands())
                if (Download())
                    Download()->OnCommand(0, posted.command, posted.lParam);
            m_Clock.Advance(2);
            // Asked again, since a command just handed over may have closed the box.
            if (Download())
                Download()->Update();
            // Gives the server and network threads time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool RunUntilClosed() { return RunUntil([] { return Download() == nullptr; }); }
    // Opens the box with "always download" and runs it until it closes.
    void DownloadAll()
    {
        // The flag skips the question, so the box is at the list step straight after opening.
        // g_bPictureListDownloaded must be false on entry, or the box closes without asking the
        // server.
        g_bAlwaysDownload = true;
        ASSERT_TRUE(Open());
        EXPECT_EQ(Step(), DOWNLOAD_LIST);
        ASSERT_TRUE(RunUntilClosed());
    }
    // Checks the count in memory, the bytes on disk, and that each installed picture still decodes
    // at 320 by 240; a damaged picture could leave the count alone.
    void ExpectNothingStored(const char* why)
    {
        EXPECT_EQ(g_PictureMgr.GetPictureCount(), kInstalled) << why;
        // Compared with == inside EXPECT_TRUE so that a failure does not print both files byte by
        // byte.
        EXPECT_TRUE(ReadFileBytes(m_sDatabase) == m_InstalledFile) << why << ": the file is as it was";
        for (int id = 1; id <= kInstalled; ++id) {
            CxImage image;
            EXPECT_TRUE(g_PictureMgr.LoadImage(g_PictureMgr.FindPicture(id), image, 320, 240)) << why << " " << id;
        }
    }

    CGameTestServer m_Server;
    std::string m_sDatabase;
    std::vector<uint8_t> m_InstalledFile;
    int64_t m_nSavedUpdateId = 0;
};

TEST_F(DownloadBoxTest, NewPicturesLandInTheDatabaseAndArePlayable)
{
    m_Server.AddPicture(2, Photo(320, 240, CXIMAGE_FORMAT_JPG));  // installed already: not asked for
    m_Server.AddPicture(4, Photo(320, 240, CXIMAGE_FORMAT_JPG));
    m_Server.SetPictureListEntries({CGameTestServer::PictureEntry(4), CGameTestServer::PictureEntry(5, "png")});
    m_Server.AddPicture(5, Photo(320, 240, CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Step(), DOWNLOAD_ASK);
    // The command is handed over directly instead of through the queue, so the step has already
    // changed when the call returns.
    EXPECT_TRUE(Download()->OnCommand(0, CMD_BOX_YES, 0));
    EXPECT_EQ(Step(), DOWNLOAD_LIST);
    // Stops at the closing step and not at the close, because GetPicturesAdded() needs the box to
    // be there still.
    ASSERT_TRUE(RunUntil([] { return Step() == DOWNLOAD_CLOSING; }));
    EXPECT_EQ(Download()->GetPicturesAdded(), 2);
    ASSERT_TRUE(RunUntilClosed());

    const std::vector<SReceived> lists = m_Server.ReceivedOn("/" + std::string(GetNetServicePath(NET_SERVICE_PICTURES)));
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].m_eScheme, EWireScheme::ZubEnc1);
    EXPECT_EQ(FormField(lists[0].m_Fields, "action"), "get");
    EXPECT_EQ(FormField(lists[0].m_Fields, "nextimage"), "4");
    EXPECT_EQ(m_Server.PictureRequests(), (std::vector<int>{4, 5}));

    // Both are in the table on disk, decode at the puzzle's size and are picked.
    CPictureMgr reread;
    // A second manager reads the file, so the pictures are proved to be on disk and not merely in
    // g_PictureMgr. The table must hold 3 + 2 = 5.
    ASSERT_EQ(reread.LoadPicturesFromFile(m_sDatabase), kInstalled + 2);
    for (int id : {4, 5}) {
        CxImage image;
        ASSERT_NE(reread.FindPicture(id), nullptr) << id;
        EXPECT_TRUE(reread.LoadImage(reread.FindPicture(id), image, 320, 240)) << id;
    }
    // Raises the use count of 1 to 3 so that the new pictures are the least used. Either 4 or 5
    // may then be picked. This changes only the second manager's memory.
    for (int id = 1; id <= kInstalled; ++id)
        reread.FindPicture(id)->m_nUseCount = 5;
    CPicture* picked = reread.GetRandomPicture(320, 240);
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked->m_nId == 4 || picked->m_nId == 5) << "the least-used pictures come first";
}

TEST_F(DownloadBoxTest, NothingNewGoesOnToTheWordUpdateAndCloses)
{
    // The server is given the password the game itself holds, so that both sides agree on the word
    // list.
    m_Server.SetDictionaryPassword(g_BuildKeys.m_sDictionaryPassword);
    m_Server.AddDictionaryEdit(1, "addwordtoaddlist", "zyzzyvae");
    // Returns once the box has closed, so the word update must have been applied by then for the
    // check on the word below to hold.
    DownloadAll();
    EXPECT_TRUE(m_Server.PictureRequests().empty());
    ExpectNothingStored("an empty list");
    EXPECT_TRUE(g_AddWords.IsWord("ZYZZYVAE")) << "the word update ran";
}

TEST_F(DownloadBoxTest, HostileAnswersAreRefusedAndCostNoInstalledPicture)
{
    std::string padded = Photo(320, 240, CXIMAGE_FORMAT_JPG);
    padded.resize(150000, '\0');  // decodes even when cut: only the cut itself tells
    const std::string cut = "retval=ok&get=" + CGameTestServer::PictureEntry(40).substr(0, 30);
    // The field requested holds the pictures the box should ask for. It is empty where the list
    // alone is enough to refuse, and has one number where the refusal can come only after the
    // picture was asked for.
    const struct {
        const char* why;
        std::vector<std::string> entries;
        std::string answer;
        std::vector<int> requested;
    } cases[] = {
        {"a list cut in an entry", {}, cut, {}},
        {"numbers 0 and 65535", {CGameTestServer::PictureEntry(0), CGameTestServer::PictureEntry(65535)}, "", {}},
        {"a picture larger than the buffer", {CGameTestServer::PictureEntry(41)}, "", {41}},
        {"a picture that is not an image", {CGameTestServer::PictureEntry(42)}, "", {42}},
        {"a picture too large for a slot", {CGameTestServer::PictureEntry(43)}, "", {43}},
        {"a picture under an installed number", {CGameTestServer::PictureEntry(2)}, "", {2}},
        {"a picture the server does not have", {CGameTestServer::PictureEntry(44)}, "", {44}},
    };
    // Sound photos stand behind 0 and 65535, so only the numbers themselves can be the reason for
    // refusing them.
    m_Server.AddPicture(0, Photo(320, 240, CXIMAGE_FORMAT_JPG));
    m_Server.AddPicture(65535, Photo(320, 240, CXIMAGE_FORMAT_JPG));
    m_Server.AddPicture(41, padded);
    m_Server.AddPicture(42, "<html>this is no picture</html>");
    m_Server.AddPicture(43, Photo(1000, 700, CXIMAGE_FORMAT_JPG));
    // A sound PNG under number 2, where a JPG is installed: if it were taken, the database file
    // would no longer match the snapshot.
    m_Server.AddPicture(2, Photo(320, 240, CXIMAGE_FORMAT_PNG));
    for (const auto& c : cases) {
        m_Server.SetPictureListEntries(c.entries);
        m_Server.SetPictureListAnswer(c.answer);
        // The server's record of requests grows over all the cases, so each one looks only past
        // this mark. The case of picture 42 starts at 1, after 41, and must find just 42.
        const size_t before = m_Server.PictureRequests().size();
        // The previous case used up the one run of the box, so it is allowed again here.
        g_bPictureListDownloaded = false;
        DownloadAll();
        const std::vector<int> all = m_Server.PictureRequests();
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()), c.requested) << c.why;
        ExpectNothingStored(c.why);
    }
}

TEST_F(DownloadBoxTest, ALongListIsCutAtWhatTheBoxHolds)
{
    std::vector<std::string> entries;
    const std::string photo = Photo(320, 240, CXIMAGE_FORMAT_JPG);
    // Offers 150 pictures, 200 to 349.
    for (int n = 200; n < 350; ++n) {
        m_Server.AddPicture(n, photo);
        entries.push_back(CGameTestServer::PictureEntry(n));
    }
    m_Server.SetPictureListEntries(entries);
    DownloadAll();
    EXPECT_EQ(m_Server.PictureRequests().size(), 99u);
    EXPECT_EQ(g_PictureMgr.GetPictureCount(), kInstalled + 99);
    // The box takes the first 99 in list order: 200 + 99 - 1 = 298 is the last one in, and 299 the
    // first left out.
    EXPECT_NE(g_PictureMgr.FindPicture(298), nullptr);
    EXPECT_EQ(g_PictureMgr.FindPicture(299), nullptr);
}

TEST_F(DownloadBoxTest, AListThatCannotBeHadShowsTheErrorBox)
{
    m_Server.Http().SetFault({EServerFault::ErrorPage, 0, 0});
    g_bAlwaysDownload = true;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunUntil([] { return Step() == DOWNLOAD_ERROR; }));
    // Control 3 is the never-download check box; control 2 is the always-download one.
    EXPECT_NE(Download()->GetControls().FindControl(3), nullptr) << "the never-download check box";
    EXPECT_TRUE(Download()->OnCommand(0, CMD_DOWNLOAD_NEVER_ON, 0));
    EXPECT_TRUE(g_bNeverDownload);
    EXPECT_FALSE(g_bAlwaysDownload);
    // The key only posts the button's command. The test takes it from the queue, checks it and
    // hands it over itself, so RunUntil() does not deliver it a second time.
    Download()->OnKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(TakeCommands(), (std::vector<CPostedCommand>{{CMD_BOX_OK, 0}}));
    EXPECT_TRUE(Download()->OnCommand(0, CMD_BOX_OK, 0));
    ASSERT_TRUE(RunUntilClosed());
    ExpectNothingStored("an error page");
}

TEST_F(DownloadBoxTest, AServerThatIsDownShowsTheErrorBox)
{
    CRefusingPort down;
    ASSERT_TRUE(down.IsValid());
    // With the hosts routed away, no request reaches m_Server and the quiet time is never renewed.
    // The 90 seconds must therefore cover the whole wait, including two ten-second gaps between
    // the three attempts.
    down.RouteAllHostsHere();
    g_bAlwaysDownload = true;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunUntil([] { return Step() == DOWNLOAD_ERROR; }, 90000)) << "three attempts, ten seconds apart";
    ExpectNothingStored("no server");
}

TEST_F(DownloadBoxTest, TheBoxRunsOnceARunAndNeverWithDownloadsSwitchedOff)
{
    g_bNeverDownload = true;
    ASSERT_TRUE(Open());
    Download()->Update();
    EXPECT_EQ(Download(), nullptr) << "closed in its first frame";
    // A box closed by the never-download flag does not count as the run's one box, which is why
    // the next one still asks its question.
    EXPECT_FALSE(g_bPictureListDownloaded);

    g_bNeverDownload = false;
    ASSERT_TRUE(Open());
    // The flag is set on opening, before any answer, so declining the question uses up the run as
    // well.
    EXPECT_TRUE(g_bPictureListDownloaded);
    Download()->OnKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(TakeCommands(), (std::vector<CPostedCommand>{{CMD_BOX_NO, 0}})) << "Esc declines the question";
    EXPECT_TRUE(Download()->OnCommand(0, CMD_BOX_NO, 0));
    ASSERT_TRUE(RunUntilClosed());

    ASSERT_TRUE(Open());
    Download()->Update();
    EXPECT_EQ(Download(), nullptr) << "a second new game in the run";
    // Three boxes were opened, and none of them sent a request, not even for the word update.
    EXPECT_EQ(m_Server.Http().RequestCount(), 0);
}

TEST_F(DownloadBoxTest, TheAlwaysAndNeverBoxesExcludeEachOther)
{
    ASSERT_TRUE(Open());
    // A missing control reads as not checked.
    auto checked = [](int id) {
        auto* box = dynamic_cast<CZubGuiCheckBox*>(Download()->GetControls().FindControl(static_cast<uint32_t>(id)));
        return box && box->GetCheckState() != 0;
    };
    ASSERT_TRUE(Download()->OnCommand(0, CMD_DOWNLOAD_NEVER_ON, 0));
    // OnCommand() is called without a click, so the tick is set by hand; only then does the later
    // check on control 3 show that the always command cleared it.
    dynamic_cast<CZubGuiCheckBox*>(Download()->GetControls().FindControl(3))->SetState(1);
    ASSERT_TRUE(Download()->OnCommand(0, CMD_DOWNLOAD_ALWAYS_ON, 0));
    EXPECT_TRUE(g_bAlwaysDownload);
    EXPECT_FALSE(g_bNeverDownload);
    EXPECT_FALSE(checked(3));
    ASSERT_TRUE(Download()->OnCommand(0, CMD_DOWNLOAD_NEVER_ON, 0));
    EXPECT_FALSE(g_bAlwaysDownload);
    EXPECT_TRUE(g_bNeverDownload);
    EXPECT_FALSE(checked(2));
    ASSERT_TRUE(Download()->OnCommand(0, CMD_DOWNLOAD_NEVER_OFF, 0));
    EXPECT_FALSE(g_bNeverDownload);
}

TEST_F(DownloadBoxTest, CancelDuringThePicturesClosesAtOnceAndEndsTheGet)
{
    m_Server.AddPicture(4, Photo(320, 240, CXIMAGE_FORMAT_JPG));
    // Only the picture paths are held. The list is still answered, which brings the box to the
    // pictures step.
    m_Server.Http().SetFaultPolicy([](const SHttpRequest& request, int) {
        return request.m_sPath.rfind("/pictures/", 0) == 0 ? SServerFault{EServerFault::Hold, 0, 0}
                                                            : SServerFault{};
    });
    g_bAlwaysDownload = true;
    ASSERT_TRUE(Open());
    // Two requests mean the list and the held picture have both reached the server, so the cancel
    // falls while the GET is under way.
    ASSERT_TRUE(RunUntil([this] { return Step() == DOWNLOAD_PICTURES && m_Server.Http().RequestCount() >= 2; }));
    Download()->OnKeyDown(VK_ESCAPE, 0);
    // Esc stands for a different button at each step: No at the question, OK at the error, Cancel
    // while pictures are coming.
    EXPECT_EQ(TakeCommands(), (std::vector<CPostedCommand>{{CMD_BOX_CANCEL, 0}}));
    EXPECT_TRUE(Download()->OnCommand(0, CMD_BOX_CANCEL, 0));
    // The server holds the picture: a box that waited for it would never close.
    ASSERT_TRUE(RunUntilClosed()) << "the box waits for the GET";
    ExpectNothingStored("cancelled");
}

}  // namespace
