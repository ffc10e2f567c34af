// One HTTP request against the loopback server: headers, answer sizes,
// error pages, time-outs, busy and the status-record limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libs/net/ZubHTTPPost.h"
#include "platform/wininet/WinINet.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Sends single requests to a loopback server and checks the status, the answer buffer and the
// headers. The /echo route reads m_nStatus, m_bEcho and m_sAnswer when a request arrives, so a
// test sets them before posting. Run takes a polled request through Init, Post and repeated Update
// calls; in thread mode nobody calls Update and the test watches GetStatus instead.
class HTTPPost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        m_Server.RouteAllHostsHere();
        m_Server.AddRoute("/echo", [this](const SHttpRequest& r) { return SHttpResponse{m_nStatus, m_bEcho ? r.m_Body : m_sAnswer}; });
    }
    // The route reads members declared after m_Server, which are destroyed before it, so the
    // server has to stop here.
    void TearDown() override { m_Server.Stop(); }

    // Runs a polled request to the end; returns its status.
    uint32_t Run(CZubHTTPPost& post, const std::string& body, char* answer, uint32_t size, const char* verb = nullptr)
    {
        EXPECT_EQ(post.Init("try1.srv1.games.localhost", "/echo", CZubHTTPPost::kModePolled, 10, verb), ZUBHTTP_STATUS_INITIALIZED);
        // An empty body is passed as null with length 0, the form the GET test uses.
        post.Post(body.empty() ? nullptr : body.data(), static_cast<int>(body.size()), answer, size);
        // The starting state is tested separately from the in-progress states, so that a request
        // that has only just begun is not taken for a finished one. If the wait runs out, the
        // caller's status check fails.
        PollUntil([&] { uint32_t s = post.Update(); return !IsZubHTTPInProgress(s) && s != ZUBHTTP_STATUS_STARTING_POST; });
        return post.GetStatus();
    }

    CLoopbackServer m_Server;
    int m_nStatus = 200;
    bool m_bEcho = false;
    std::string m_sAnswer;
};

TEST_F(HTTPPost, PostsTheFormWithItsHeaders)
{
    m_bEcho = true;
    CZubHTTPPost post;
    char answer[256];
    ASSERT_EQ(Run(post, "a=1&b=2 +%", answer, sizeof(answer)), ZUBHTTP_STATUS_COMPLETED);
    // The body travels byte for byte: the space, plus and percent sign are not encoded, which
    // gives 10 bytes.
    EXPECT_STREQ(answer, "a=1&b=2 +%");
    EXPECT_EQ(post.GetBytesRead(), 10u);
    EXPECT_EQ(post.GetHttpStatus(), 200u);
    EXPECT_TRUE(post.IsCompleteDownload());
    auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_sMethod, "POST");
    EXPECT_EQ(requests[0].Header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].Header("accept"), "*/*");
    EXPECT_EQ(requests[0].Header("user-agent"), "ZUB");
    EXPECT_EQ(requests[0].Header("expect"), "");
    // The Host header keeps the requested name although the connection goes to the loopback
    // server.
    EXPECT_EQ(requests[0].Header("host"), "try1.srv1.games.localhost");
}

TEST_F(HTTPPost, GetSkipsTheBodyButKeepsTheFormHeader)
{
    m_sAnswer = "picture bytes";
    CZubHTTPPost post;
    char answer[64];
    ASSERT_EQ(Run(post, "", answer, sizeof(answer), "GET"), ZUBHTTP_STATUS_COMPLETED);
    EXPECT_STREQ(answer, "picture bytes");
    auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_sMethod, "GET");
    EXPECT_EQ(requests[0].Header("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(HTTPPost, AnswerSizesAgainstTheBuffer)
{
    // One byte of the buffer is kept for the terminator, so at most size - 1 bytes are read. An
    // answer of 15 fits a buffer of 16, while one of 16 is cut to 15 and marked as truncated.
    struct { size_t answerLength; uint32_t size; uint32_t read; bool truncated; } cases[] = {
        {0, 16, 0, false},       // empty answer
        {15, 16, 15, false},     // exactly size - 1
        {16, 16, 15, true},      // one byte too many
        {300000, 1000, 999, true},
    };
    for (auto& c : cases) {
        m_sAnswer = std::string(c.answerLength, 'k');
        CZubHTTPPost post;
        // Filled with a visible character, so the zero found at answer[read] must have been
        // written by the request.
        std::vector<char> answer(c.size, '#');
        ASSERT_EQ(Run(post, "q=1", answer.data(), c.size), ZUBHTTP_STATUS_COMPLETED) << c.answerLength;
        EXPECT_EQ(post.GetBytesRead(), c.read) << c.answerLength;
        EXPECT_EQ(answer[c.read], '\0');
        EXPECT_EQ(post.WasTruncated(), c.truncated) << c.answerLength;
        EXPECT_EQ(post.IsCompleteDownload(), !c.truncated);
        m_Server.AddRoute("/echo", [this](const SHttpRequest& r) { return SHttpResponse{m_nStatus, m_bEcho ? r.m_Body : m_sAnswer}; });
    }
}

TEST_F(HTTPPost, ErrorPageCompletesButIsNoDownload)
{
    m_nStatus = 500;
    m_sAnswer = "<html>broken</html>";
    CZubHTTPPost post;
    char answer[64];
    // Completed only means that the whole answer arrived. The server's verdict is in
    // GetHttpStatus, and IsCompleteDownload takes both into account.
    ASSERT_EQ(Run(post, "x=1", answer, sizeof(answer)), ZUBHTTP_STATUS_COMPLETED);
    EXPECT_STREQ(answer, "<html>broken</html>");
    EXPECT_EQ(post.GetHttpStatus(), 500u);
    EXPECT_FALSE(post.IsCompleteDownload());
}

TEST_F(HTTPPost, DroppedAndCutAnswersFail)
{
    for (EServerFault fault : {EServerFault::Drop, EServerFault::Truncate}) {
        m_sAnswer = std::string(4000, 'z');
        m_Server.SetFault({fault, 0, 0});
        CZubHTTPPost post;
        // The buffer has room for all 4000 bytes, so the failure comes from the broken transfer
        // and not from truncation.
        char answer[8192];
        EXPECT_TRUE(IsZubHTTPFailed(Run(post, "x=1", answer, sizeof(answer)))) << static_cast<int>(fault);
    }
}

TEST_F(HTTPPost, SilentServerTimesOutAndTermIsQuiet)
{
    m_Server.SetFault({EServerFault::Delay, 60000, 0});
    CZubHTTPPost post;
    char answer[64];
    // The time limit of 1 runs out long before the server's delay does, and the poll has to see
    // the time-out itself rather than a general failure.
    ASSERT_EQ(post.Init("slow.localhost", "/echo", CZubHTTPPost::kModePolled, 1, nullptr), ZUBHTTP_STATUS_INITIALIZED);
    post.PostText("x=1", answer, sizeof(answer));
    ASSERT_TRUE(PollUntil([&] { return post.Update() == ZUBHTTP_STATUS_ERROR_TIMEOUT; }, 10000));
    post.Term();
    EXPECT_EQ(post.GetStatus(), ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED);
}

TEST_F(HTTPPost, BusyPostChangesNothing)
{
    m_bEcho = true;
    // The delay keeps the first request open while the second one is tried.
    m_Server.SetFault({EServerFault::Delay, 300, 0});
    CZubHTTPPost post;
    char answer[64], other[64];
    ASSERT_EQ(post.Init("h.localhost", "/echo", CZubHTTPPost::kModePolled, 10, nullptr), ZUBHTTP_STATUS_INITIALIZED);
    post.PostText("first", answer, sizeof(answer));
    post.Update();
    EXPECT_EQ(post.PostText("second", other, sizeof(other)), ZUBHTTP_STATUS_ERROR_BUSY);
    ASSERT_TRUE(PollUntil([&] { return post.Update() == ZUBHTTP_STATUS_COMPLETED; }));
    // The refused post must not have replaced the running request's body or its answer buffer.
    EXPECT_STREQ(answer, "first");
}

TEST_F(HTTPPost, ThirtyTwoPostsUseEveryStatusRecord)
{
    std::vector<std::unique_ptr<CZubHTTPPost>> posts;
    // A status record is taken by Init, not by Post: none of these objects sends anything, yet the
    // 33rd finds no record left.
    for (int i = 0; i < 32; ++i) {
        posts.push_back(std::make_unique<CZubHTTPPost>());
        ASSERT_EQ(posts.back()->Init("h.localhost", "/echo", CZubHTTPPost::kModePolled, 5, nullptr), ZUBHTTP_STATUS_INITIALIZED);
    }
    CZubHTTPPost extra;
    EXPECT_EQ(extra.Init("h.localhost", "/echo", CZubHTTPPost::kModePolled, 5, nullptr), ZUBHTTP_STATUS_ERROR_NO_CALLBACK_CONTEXT);
    // Destroying a post gives its record back, and the object that was refused can then be
    // initialised.
    posts.pop_back();
    EXPECT_EQ(extra.Init("h.localhost", "/echo", CZubHTTPPost::kModePolled, 5, nullptr), ZUBHTTP_STATUS_INITIALIZED);
}

TEST_F(HTTPPost, ThreadModeStepsItselfAndStopsOnTerm)
{
    m_sAnswer = "from the thread";
    CZubHTTPPost post;
    char answer[64];
    ASSERT_EQ(post.Init("h.localhost", "/echo", CZubHTTPPost::kModeThread, 10, "GET"), ZUBHTTP_STATUS_INITIALIZED);
    post.PostText(nullptr, answer, sizeof(answer));
    // Update is never called here; the post's own thread moves the request on.
    ASSERT_TRUE(PollUntil([&] { return post.GetStatus() == ZUBHTTP_STATUS_COMPLETED; }));
    EXPECT_STREQ(answer, "from the thread");
    post.Term();

    m_Server.SetFault({EServerFault::Delay, 60000, 0});
    ASSERT_EQ(post.Init("h.localhost", "/echo", CZubHTTPPost::kModeThread, 30, "GET"), ZUBHTTP_STATUS_INITIALIZED);
    post.PostText(nullptr, answer, sizeof(answer));
    // The first request was number one, so a count of 2 means the delayed one has reached the
    // server and Term meets it in flight.
    PollUntil([&] { return m_Server.RequestCount() == 2; });
    post.Term();  // joins the thread: it never blocks on the network
    // Ending the post must also close every internet handle, including those of the interrupted
    // request.
    EXPECT_EQ(InternetOpenHandleCount(), 0);
}

TEST_F(HTTPPost, RefusesBadSetUp)
{
    CZubHTTPPost post;
    // Each call has one bad argument: empty host, empty path, unknown mode 4, time limit 0. Mode 2
    // is valid, as the successful Init below shows.
    EXPECT_EQ(post.Init("", "/x", 2, 5, nullptr), ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS);
    EXPECT_EQ(post.Init("h", "", 2, 5, nullptr), ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS);
    EXPECT_EQ(post.Init("h", "/x", 4, 5, nullptr), ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS);
    EXPECT_EQ(post.Init("h", "/x", 2, 0, nullptr), ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS);
    char answer[8];
    // A refused Init leaves the object uninitialised, so it cannot post.
    EXPECT_EQ(post.PostText("x", answer, sizeof(answer)), ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED);
    ASSERT_EQ(post.Init("h", "/x", 2, 5, nullptr), ZUBHTTP_STATUS_INITIALIZED);
    EXPECT_EQ(post.Init("h", "/x", 2, 5, nullptr), ZUBHTTP_STATUS_ERROR_ALREADY_INITIALIZED);
}

}  // namespace
