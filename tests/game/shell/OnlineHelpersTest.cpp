// The shell's online helpers: the captured e-mail address's post and the
// portal builds' channel-id look-ups.
#include "game/shell/ChannelId.h"
#include "game/shell/EmailPost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/shell/BuildKeys.h"
#include "game/shell/Options.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Registry.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {
class EmailPostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole structure is saved, so a test may change any key, such as
        // m_bRedundantEmailPost, without affecting the next.
        m_Saved = g_BuildKeys;
        g_BuildKeys.m_sEmailServer = "mail.example.org";
        g_BuildKeys.m_sEmailFile = "/capture.php";
        g_BuildKeys.m_sEmailPostString = "action=capture&game=tavelore&email=%s";
        // Once this flag is set PostCapturedEmail refuses to send, so it has to be reset before
        // each test.
        g_bEmailPosted = false;
        SetEmail("player@example.org");
    }
    void TearDown() override
    {
        g_BuildKeys = m_Saved;
        g_bEmailPosted = false;
        SetEmail("");
    }
    // A text longer than the buffer is cut and still terminated.
    static void SetEmail(const char* text) { std::snprintf(g_szEmail, sizeof g_szEmail, "%s", text); }

    CBuildKeys m_Saved;
};
}  // namespace

TEST_F(EmailPostTest, TheAddressIsEscapedAsAFormValueAndTheRequestFollowsTheBuild)
{
    SetEmail("a&admin=1@x.org");
    CEmailPost post;
    ASSERT_TRUE(MakeEmailPost(kEmailSubmitted, post));
    // Reserved characters become a backslash and three octal digits: & is 046 and = is 075. The 1
    // after \075 is the address's own character, while @ and the dot pass unchanged.
    EXPECT_EQ(post.m_sBody, "action=capture&game=tavelore&email=a\\046admin\\0751@x.org")
        << "an address cannot add a field of its own";
    EXPECT_EQ(post.m_sHost, "mail.example.org");
    EXPECT_EQ(post.m_sPath, "/capture.php");
    EXPECT_EQ(post.m_nFlags, 15u);
    EXPECT_EQ(post.m_nTimeOut, 60);
    EXPECT_EQ(post.m_nAttempts, 1);
    EXPECT_EQ(post.m_nRetryInterval, 60);

    g_BuildKeys.m_bRedundantEmailPost = true;
    // The same post object is filled again, so each of these fields must be overwritten and not
    // left from the first build.
    ASSERT_TRUE(MakeEmailPost(kEmailSubmitted, post));
    EXPECT_EQ(post.m_nFlags, 0u);
    EXPECT_EQ(post.m_nTimeOut, 180);
    EXPECT_EQ(post.m_nAttempts, 3);
    EXPECT_EQ(post.m_nRetryInterval, 60);
}

TEST_F(EmailPostTest, NothingIsSentWithoutASubmittedNewAddressOrWithABadPostText)
{
    CEmailPost post;
    // Any result other than kEmailSubmitted must stop the post, even though an address is present.
    EXPECT_FALSE(MakeEmailPost(42033, post)) << "the box was cancelled";
    SetEmail("");
    EXPECT_FALSE(MakeEmailPost(kEmailSubmitted, post)) << "no address";
    SetEmail("player@example.org");
    // The text must hold exactly one plain %s. A second conversion, another type, a width or no
    // conversion at all is refused before any formatting is done.
    for (const char* format : {"email=%s&again=%s", "email=%n", "email=%99999s", "no address", ""}) {
        g_BuildKeys.m_sEmailPostString = format;
        EXPECT_FALSE(MakeEmailPost(kEmailSubmitted, post)) << format;
    }
    // 500 letters and the 18 of the address make 518, over the limit of 511.
    g_BuildKeys.m_sEmailPostString = std::string(500, 'x') + "%s";
    EXPECT_FALSE(MakeEmailPost(kEmailSubmitted, post)) << "a body over 511 characters is not sent cut short";
}

// The address counts as sent only once the server has taken it: a post
// that failed goes again, one that arrived never does.
TEST_F(EmailPostTest, AnAddressIsRememberedAsSentOnlyOnceItHasArrived)
{
    CGameTestServer server;
    ASSERT_TRUE(server.Start());
    server.SetEmailPath(g_BuildKeys.m_sEmailFile);
    CZubServerPost queue;
    ASSERT_TRUE(queue.Init());
    // Posts and polls until the post has ended.
    const auto postAndWait = [&] {
        if (!PostCapturedEmail(kEmailSubmitted, queue))
            return false;
        EXPECT_FALSE(PostCapturedEmail(kEmailSubmitted, queue)) << "one post at a time";
        return PollUntil([&] {
            // The outcome is picked up by polling, so the post stays on its way until this call
            // sees its end.
            PollCapturedEmail(queue);
            return !IsCapturedEmailOnItsWay();
        }, 30000);
    };
    server.Http().SetFault({EServerFault::Drop, 0, 0});
    ASSERT_TRUE(postAndWait());
    EXPECT_FALSE(g_bEmailPosted) << "a post that never arrived is not remembered";
    server.Http().SetFault({});
    ASSERT_TRUE(postAndWait()) << "so it goes again";
    EXPECT_TRUE(g_bEmailPosted);
    // Only the second post is on record, as the dropped one never reached the handler.
    EXPECT_EQ(server.ReceivedOn(g_BuildKeys.m_sEmailFile).size(), 1u);
    EXPECT_FALSE(PostCapturedEmail(kEmailSubmitted, queue)) << "a later submission sends nothing";
    queue.Term();
    server.Stop();
}

// The non-redundant post takes any answer, but an error page is no answer:
// only a 2xx status from the e-mail server delivers the address.
TEST_F(EmailPostTest, AnErrorPageDoesNotDeliverTheAddress)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    server.RouteAllHostsHere();
    // The route reads this by reference on each request, so one route serves every status. It is
    // atomic because the handler may run on another thread than the test.
    std::atomic<int> status{404};
    server.AddRoute(g_BuildKeys.m_sEmailFile, [&](const SHttpRequest&) { return SHttpResponse{status, "sorry"}; });
    CZubServerPost queue;
    ASSERT_TRUE(queue.Init());
    // 200 has to come last: after a delivery PostCapturedEmail returns false and the loop's first
    // assertion would fail.
    for (int error : {404, 500, 503, 200}) {
        status = error;
        ASSERT_TRUE(PostCapturedEmail(kEmailSubmitted, queue)) << error;
        ASSERT_TRUE(PollUntil([&] {
            PollCapturedEmail(queue);
            return !IsCapturedEmailOnItsWay();
        }, 30000));
        EXPECT_EQ(g_bEmailPosted, error == 200) << error;
    }
    // One request for each status: a refused answer ends the post without a retry of its own.
    EXPECT_EQ(server.RequestCount(), 4);
    queue.Term();
    server.Stop();
}

namespace {
class ChannelIdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = TestScratchDir() / "channel";
        // Files from an earlier run would make the look-ups succeed too soon, so the folder starts
        // out empty.
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "catalog");
        // Registry calls now work on a file in the scratch folder, which keeps the test values out
        // of other tests.
        SetRegistryStorePath((m_Folder / "registry.ini").string());
        m_sSuffix = g_BuildKeys.m_sVersionSuffix;
    }
    void TearDown() override
    {
        SetRegistryStorePath("");
        g_BuildKeys.m_sVersionSuffix = m_sSuffix;
    }
    // A null name writes the key's default value, which is where the Gamequay path is kept. A
    // failed assertion here leaves only this helper, not the test that called it.
    static void WriteValue(HKEY root, const char* path, const char* name, const std::string& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(root, path, &key), ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                       static_cast<DWORD>(text.size()));
        RegCloseKey(key);
    }
    // Takes the path of the program, not of its folder: the look-up drops the file name and reads
    // catalog/coreinfo.cfg beside it. The program itself need not exist.
    void SetGamequayFolder(const std::string& program)
    {
        WriteValue(HKEY_CLASSES_ROOT, "Software\\Quillmoor\\Gamequay\\1.2\\Preferences\\MainApp", nullptr, program);
    }
    void SetPlaymarshValue(const std::string& text)
    {
        WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Playmarsh\\300", "ChannelID", text);
    }

    fs::path m_Folder;
    std::string m_sSuffix;
};
}  // namespace

TEST_F(ChannelIdTest, TheGamequayIdComesFromThePortalsCatalogFile)
{
    // The steps add one missing piece at a time, and the id must keep this text through every
    // failure.
    std::string id = "unchanged";
    EXPECT_FALSE(GetGamequayChannelId(id)) << "no portal";
    SetGamequayFolder((m_Folder / "MainApp.exe").string());
    EXPECT_FALSE(GetGamequayChannelId(id)) << "no catalog file";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // look-up reads it.
    std::ofstream(m_Folder / "catalog" / "coreinfo.cfg") << "[TPS]\nTPS=\n";
    EXPECT_FALSE(GetGamequayChannelId(id)) << "an empty id";
    EXPECT_EQ(id, "unchanged");
    std::ofstream(m_Folder / "catalog" / "coreinfo.cfg") << "[TPS]\nTPS=qz-4711\n";
    EXPECT_TRUE(GetGamequayChannelId(id));
    EXPECT_EQ(id, "qz-4711");

    // The portal writes backslashes; an over-long folder is refused, not cut.
    std::string backslashed = m_Folder.string() + "\\MainApp.exe";
    SetGamequayFolder(backslashed);
    EXPECT_TRUE(GetGamequayChannelId(id));
    SetGamequayFolder(m_Folder.string() + "/" + std::string(600, 'd') + "/MainApp.exe");
    EXPECT_FALSE(GetGamequayChannelId(id));
}

TEST_F(ChannelIdTest, ThePlaymarshIdIsAThirtyTwoBitNumber)
{
    struct CCase {
        const char* value;
        bool found;
        const char* id;
    };
    // 4294967295 is the largest 32-bit value and one more is refused. The twenty-digit number
    // exceeds 64 bits as well, so a parser that wraps round would be caught, as it would with -5.
    const CCase cases[] = {
        {"1234", true, "1234"},       {"4294967295", true, "4294967295"}, {"4294967296", false, ""},
        {"12a", false, ""},           {"", false, ""},                    {"-5", false, ""},
        {"99999999999999999999", false, ""},
    };
    for (const CCase& c : cases) {
        SetPlaymarshValue(c.value);
        std::string id;
        EXPECT_EQ(GetPlaymarshChannelId(id), c.found) << c.value;
        EXPECT_EQ(id, c.id) << c.value;
    }
}

TEST_F(ChannelIdTest, TheBuildSuffixChoosesThePortal)
{
    // Both portals are set up with different ids, so only the suffix can decide which one is
    // returned.
    SetPlaymarshValue("77");
    std::ofstream(m_Folder / "catalog" / "coreinfo.cfg") << "[TPS]\nTPS=qz\n";
    SetGamequayFolder((m_Folder / "MainApp.exe").string());
    struct CCase {
        const char* suffix;
        bool found;
        const char* id;
    };
    for (const CCase& c : {CCase{"XJQ", true, "77"}, CCase{"qzv", true, "qz"}, CCase{"lnx", false, "kept"}}) {
        g_BuildKeys.m_sVersionSuffix = c.suffix;
        std::string id = "kept";
        EXPECT_EQ(LookUpChannelId(id), c.found) << c.suffix;
        EXPECT_EQ(id, c.id) << c.suffix;
    }
}
