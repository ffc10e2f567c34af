// Every service the game talks to, driven the way its screens drive it,
// against the game-server stand-in: racing data and board, picture list and
// pictures, pack list, pack files and pack submission, dictionary update,
// word submission and the e-mail post. Also: what the log keeps of a request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libs/core/LogFile.h"
#include "libs/net/FormValue.h"
#include "libs/net/NetSettings.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubHTTPPost.h"
#include "libs/net/ZubLeaderBoard.h"
#include "libs/net/ZubServerPost.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"

namespace {

class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(m_Queue.Init());
    }
    void TearDown() override
    {
        m_Queue.Term();
        m_Server.Stop();
    }
    int Run(ENetService service, const void* body, int length, uint32_t flags, char* answer, int size,
            int attempts = 3)
    {
        CZubServerRequest* request = nullptr;
        EXPECT_TRUE(m_Queue.Post(GetNetServer(service), GetNetServicePath(service), body, length, flags, answer, size,
                                 &request, 60, attempts, 10));
        PollUntil([&] { return m_Queue.GetRequestStatus(request) != SPR_RUNNING; }, 30000);
        int state = m_Queue.GetRequestStatus(request);
        // Read before the release, since a released record may be reused and its size would then
        // be lost.
        m_nLastSize = m_Queue.GetResponseSize(request);
        m_Queue.ReleaseRequest(request);
        return state;
    }
    int RunText(ENetService service, const std::string& text, uint32_t flags, char* answer, int size)
    {
        // The extra byte sends the NUL along, as PostText does for a text.
        return Run(service, text.c_str(), static_cast<int>(text.size() + 1), flags, answer, size);
    }
    // A GET on the download thread, as the picture and pack boxes fetch files.
    std::string Download(const std::string& hostAndPath, bool* pComplete)
    {
        // An entry is host and path in one string, and the slash stays with the path. Without a
        // slash the second substr would throw.
        size_t slash = hostAndPath.find('/');
        CZubHTTPPost get;
        std::vector<char> buffer(102400);
        EXPECT_EQ(get.Init(hostAndPath.substr(0, slash).c_str(), hostAndPath.substr(slash).c_str(),
                           CZubHTTPPost::kModeThread, 60, "GET"),
                  ZUBHTTP_STATUS_INITIALIZED);
        get.PostText(nullptr, buffer.data(), static_cast<uint32_t>(buffer.size()));
        // ZUBHTTP_STATUS_STARTING_POST is waited out along with the states in progress, or the
        // poll could end before the transfer has begun.
        PollUntil([&] { uint32_t s = get.GetStatus(); return !IsZubHTTPInProgress(s) && s != ZUBHTTP_STATUS_STARTING_POST; });
        *pComplete = get.IsCompleteDownload();
        // The length comes from the byte count because pictures and packs may contain NUL bytes.
        return std::string(buffer.data(), get.GetBytesRead());
    }
    std::string Value(const char* answer, const char* key)
    {
        char value[1024];
        // A missing key and an empty value look the same to the caller: both give an empty string.
        return FindFormValue(answer, key, value, sizeof(value)) ? value : "";
    }

    CGameTestServer m_Server;
    CZubServerPost m_Queue;
    int m_nLastSize = 0;
};

TEST_F(Services, RacingDataComesBackPlainAndSizedExactly)
{
    // The second game contains a NUL and a 0xff byte, so handling the reply as a C string would
    // cut it. The literal is split after \xff because the hex escape would otherwise take the B as
    // another digit.
    m_Server.SetRacingGames("AAA", std::string("B\0B\xff" "B", 5), "CC");
    std::vector<char> reply(102400);
    ASSERT_EQ(RunText(NET_SERVICE_RACING, "action=getdata&installguid={g}&name=Ed&version=v1.1&language=english&region=northamerica",
                      SPF_SIMPBIN, reply.data(), 102400),
              SPR_DONE);
    std::string header = "retval=ok&game1datasize=3&game2datasize=5&game3datasize=2&data=";
    EXPECT_EQ(std::string(reply.data(), header.size()), header);
    // The header has 63 characters and the games 3 + 5 + 2 = 10 bytes, so the size must be 73; the
    // NUL inside the data does not end the count.
    EXPECT_EQ(m_nLastSize, static_cast<int>(header.size() + 10)) << "header plus the three games";
    EXPECT_EQ(std::memcmp(reply.data() + header.size(), "AAAB\0B\xff" "BCC", 10), 0);
    auto received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_RACING));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_eScheme, EWireScheme::SimpBin);
    EXPECT_EQ(FormField(received[0].m_Fields, "name"), "Ed");
}

TEST_F(Services, RaceResultAsksForThePlainRankKeys)
{
    m_Server.SetScrambleAnswers(true);
    auto board = std::make_unique<CZubLeaderBoard>();
    ASSERT_TRUE(board->Init(&m_Queue, GetNetServer(NET_SERVICE_RACING), GetNetServicePath(NET_SERVICE_RACING), "tl",
                            "v1.1", nullptr, nullptr, ZUBLB_FLAG_SIMPBIN, nullptr, nullptr));
    // data= comes last because the raw bytes of the game follow it directly. Their length of 5 is
    // given in full, since there is a zero among them.
    std::string body = "action=addscores&version=v1.1&name=Ed&gametime=1000&placed=2&data=";
    // Like every recorded game, it ends in a NUL.
    body += std::string("\x01\x02\x00\x03\x00", 5);
    // GetScores just starts the query. Both variables are handed over by address and are valid
    // once Poll reports ZUBLB_DONE, so they must stay in scope until then.
    int rank = 0, daily = 0;
    ASSERT_EQ(board->GetScores("tavelore_racing", 1, 20, &rank, -1, body.data(), static_cast<int>(body.size()), &daily, -1),
              ZUBLB_STARTED);
    int result = 0;
    PollUntil([&] { result = board->Poll(); return result != ZUBLB_STARTED; });
    ASSERT_EQ(result, ZUBLB_DONE);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(daily, 1);
    char name[32];
    ASSERT_TRUE(board->GetValue(1, "name", name, sizeof(name)));
    EXPECT_STREQ(name, "Ed");
    EXPECT_EQ(m_Server.Received()[0].m_Plain, body) << "the raw recorded game arrives unchanged";
}

TEST_F(Services, PictureListThenEachPicture)
{
    // Lies below nextimage=105 and must be missing from the list, which begins with 105 itself.
    m_Server.AddPicture(104, "old");
    m_Server.AddPicture(105, "\xff\xd8jpeg-105");
    m_Server.AddPicture(106, "\xff\xd8jpeg-106");
    std::string query = "action=get&limit=0&nextimage=105&lasttime=0&thistime=1&installguid={g}&version=v1.1 (x)&language=english&region=northamerica";
    char form[4096];
    // The query is wrapped here and posted with SPF_PLAIN_REQUEST, so the queue sends the form as
    // it stands instead of scrambling it a second time.
    ASSERT_TRUE(EncodeZubEnc1Request(query.c_str(), form, sizeof(form), 0));
    std::vector<char> reply(25344);
    ASSERT_EQ(RunText(NET_SERVICE_PICTURES, form, SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, reply.data(), 25344),
              SPR_DONE);
    EXPECT_STREQ(reply.data(),
                 "retval=ok&get=pictures.tavelore.localhost/pictures/105.jpg&get=pictures.tavelore.localhost/pictures/106.jpg");
    bool complete = false;
    EXPECT_EQ(Download("pictures.tavelore.localhost/pictures/106.jpg", &complete), "\xff\xd8jpeg-106");
    EXPECT_TRUE(complete);
    // The returned text is ignored, since an error page can have a body too; the complete flag is
    // what tells it from a picture.
    Download("pictures.tavelore.localhost/pictures/999.jpg", &complete);
    EXPECT_FALSE(complete) << "an error page is no picture";
    EXPECT_EQ(m_Server.Received()[0].m_Plain, query);
}

TEST_F(Services, PackSubmittedThenFetchedByTicket)
{
    // The bytes i * 7 run through all 256 values, NUL included, because 7 and 256 share no factor:
    // at i = 256 the product 1792 is 0 again as a byte.
    std::string pack(3000, '\0');
    for (size_t i = 0; i < pack.size(); ++i)
        pack[i] = static_cast<char>(i * 7);
    std::string body = "action=submitpack&installguid={g}&version=v1.1&fromname=Al&email1=a@b.example&email3=c@d.example&data=";
    size_t textLength = body.size();
    body.resize(textLength + pack.size());
    // Scrambles the pack alone, straight into the room made behind data=. Posting the whole body
    // with SPF_SIMPBIN then scrambles it once more, so the pack is wrapped twice on its way.
    ASSERT_TRUE(EncodeSimpBin(pack.data(), body.data() + textLength, pack.size(), 0));
    std::vector<char> reply(16384);
    // A single attempt, as a retry after a lost reply could submit the same pack twice.
    ASSERT_EQ(Run(NET_SERVICE_PACKS, body.data(), static_cast<int>(body.size()), SPF_SIMPBIN, reply.data(), 16384, 1),
              SPR_DONE);
    std::string ticket = Value(reply.data(), "claimticket");
    ASSERT_FALSE(ticket.empty());
    EXPECT_FALSE(Value(reply.data(), "downloadgameurl").empty());
    EXPECT_NE(Value(reply.data(), "clipboardtext").find(ticket), std::string::npos);
    EXPECT_EQ(m_Server.SubmittedPack(ticket), pack);

    std::string query = "action=getpack&installguid={g}&version=v1.1&claimticket=" + ticket;
    char form[768];
    ASSERT_TRUE(EncodeZubEnc1Request(query.c_str(), form, sizeof(form), 0));
    std::vector<char> list(25344);
    ASSERT_EQ(RunText(NET_SERVICE_PACKS, form, SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, list.data(), 25344),
              SPR_DONE);
    std::string entry = Value(list.data(), "get");
    ASSERT_FALSE(entry.empty());
    bool complete = false;
    // The file arrives still scrambled and the caller decodes it. SimpBin keeps the length, so the
    // output needs as many bytes as were downloaded.
    std::string scrambled = Download(entry, &complete);
    ASSERT_TRUE(complete);
    std::string file(scrambled.size(), '\0');
    ASSERT_TRUE(DecodeSimpBin(scrambled.data(), file.data(), scrambled.size(), 0));
    EXPECT_EQ(file, pack);
}

TEST_F(Services, DictionaryUpdateNeedsThePassword)
{
    // start=99 leaves out edit 99 itself, so the reply holds just 120, numbered from 1. The & in
    // GR&R comes back as \046, its octal code, and so cannot be taken for a field separator.
    m_Server.AddDictionaryEdit(99, "addwordtoaddlist", "OLD");
    m_Server.AddDictionaryEdit(120, "addwordtobadlist", "GR&R");
    std::vector<char> reply(102400);
    const uint32_t plain = SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE;
    ASSERT_EQ(RunText(NET_SERVICE_DICTIONARY, "action=update&limit=0&start=99&password=zub!key&installguid={g}", plain,
                      reply.data(), 102400),
              SPR_DONE);
    EXPECT_STREQ(reply.data(), "retval=ok&id[1]=120&action[1]=addwordtobadlist&data[1]=GR\\046R");
    // The refusal reaches the caller as SPR_BAD_ANSWER, the same state a garbled reply gives.
    EXPECT_EQ(RunText(NET_SERVICE_DICTIONARY, "action=update&limit=0&start=99&password=wrong", plain, reply.data(), 102400),
              SPR_BAD_ANSWER);
}

TEST_F(Services, WordSubmissionAndEmailAreFireAndForget)
{
    // Each value is escaped before the pieces are joined; escaping the finished text would also
    // change the & and = signs that separate its fields.
    std::string word = "action=submit&word=" + EscapeForTest("ZORB") + "&definition=" + EscapeForTest("a = b & c");
    // Without an answer buffer or a handle there is nothing to poll or release, so the test
    // watches the server for the arrival instead.
    ASSERT_TRUE(m_Queue.PostText(GetNetServer(NET_SERVICE_WORDS), GetNetServicePath(NET_SERVICE_WORDS), word.c_str(),
                                 SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, nullptr, 0, nullptr, 180, 3, 60));
    m_Server.SetEmailPath("/mail/post");
    ASSERT_TRUE(m_Queue.PostText("mail.tavelore.localhost", "/mail/post", "email=a@b.example", 15, nullptr, 0, nullptr,
                                 60, 1, 60));
    ASSERT_TRUE(PollUntil([&] { return m_Server.Received().size() == 2; }));
    auto words = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_WORDS));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(FormField(words[0].m_Fields, "definition"), "a \\075 b \\046 c") << "one value, escaped";
    auto requests = m_Server.Http().Requests();
    // The two posts may arrive in either order, so all requests are searched for the host of the
    // e-mail.
    bool fixedHost = false;
    for (auto& request : requests)
        fixedHost = fixedHost || request.Header("host") == "mail.tavelore.localhost";
    EXPECT_TRUE(fixedHost) << "flag 1 keeps the host name as given";
}

TEST_F(Services, TheLogKeepsNoPayload)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    std::string path = std::string(home ? home : "/tmp") + "/net-services-test.log";
    // Removes the log of an earlier run, whose lines could otherwise decide the checks below.
    std::remove(path.c_str());
    CLogFile log;
    ASSERT_TRUE(log.Open(path.c_str(), false));
    m_Queue.m_pLogger = &log;
    char reply[64];
    // The state does not matter here: the post is logged whether or not the server accepts the
    // password.
    RunText(NET_SERVICE_DICTIONARY, "action=update&password=hunter2x&email=secret.person@mail.example",
            SPF_PLAIN_REQUEST, reply, sizeof(reply));
    // The queue holds a plain pointer to a local log. It is cleared before the log closes, so that
    // the queue cannot write to it later, when TearDown runs and the log is gone.
    m_Queue.m_pLogger = nullptr;
    log.Close();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("CZubServerPost::Post"), std::string::npos);
    // The log quotes the first 16 characters of the text. The password's value begins at the 24th,
    // so neither it nor the address behind it gets in.
    EXPECT_NE(text.str().find("bytes \"action=update&pa...\""), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("hunter2x"), std::string::npos);
    EXPECT_EQ(text.str().find("secret.person"), std::string::npos);
}

}  // namespace
