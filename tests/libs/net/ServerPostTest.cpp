// The request queue against the loopback server: the answer check, the end
// states the server's faults lead to, descrambling and answer sizes,
// cancelling, recycling and stopping.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "libs/net/Scrambler.h"
#include "libs/net/ZubServerPost.h"
#include "platform/wininet/WinINet.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Runs a request queue against a loopback server whose route /svc answers with the status and text
// the test last set. SetUp starts the server before the queue; TearDown stops the queue first and
// then requires that no WinINet handle is left open. The usual path is to set an answer or a fault
// and call RunToEnd, which posts, polls until the request has stopped running and returns its
// state. The handle is still held then, so the test can read the size before it releases it.
// m_Lock guards the status and text shared with the route handler.
class ServerPost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        m_Server.RouteAllHostsHere();
        // The handler reads status and text anew for each request, so a test can change them
        // between two posts without adding the route again.
        m_Server.AddRoute("/svc", [this](const SHttpRequest&) {
            std::lock_guard<std::mutex> guard(m_Lock);
            return SHttpResponse{m_nStatus, m_sAnswer};
        });
        ASSERT_TRUE(m_Queue.Init());
    }
    void TearDown() override
    {
        m_Queue.Term();
        m_Server.Stop();
        EXPECT_EQ(InternetOpenHandleCount(), 0);
    }
    void Answer(const std::string& answer)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_sAnswer = answer;
    }
    // Posts and waits for the end; returns the state (the handle stays held).
    int RunToEnd(CZubServerRequest*& request, const char* text, uint32_t flags, char* answer, int size,
                 int timeOut = 10, int attempts = 1, int retry = 10)
    {
        // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns int.
        EXPECT_TRUE(m_Queue.PostText("games.localhost", "/svc", text, flags, answer, size, &request, timeOut, attempts, retry));
        // The result of the poll is dropped on purpose: after about 30 seconds the state returned
        // is still SPR_RUNNING, which fails the caller's comparison.
        PollUntil([&] { return m_Queue.GetRequestStatus(request) != SPR_RUNNING; }, 30000);
        return m_Queue.GetRequestStatus(request);
    }

    CLoopbackServer m_Server;
    CZubServerPost m_Queue;
    std::mutex m_Lock;
    std::string m_sAnswer = "retval=ok";
    int m_nStatus = 200;
};

// The word ok is matched without regard to case and as the start of the value, so RETVAL=OKAY
// passes. With SPF_PLAIN_RESPONSE a bare Ok passes too. SPF_NO_CHECK lets any text through, even
// an empty one, but it needs SPF_PLAIN_RESPONSE beside it: the same words without that flag end in
// SPR_BAD_ANSWER. A scrambled form that cannot be unwrapped is a bad answer as well.
TEST_F(ServerPost, AnswerCheckTable)
{
    struct { const char* answer; uint32_t flags; int state; } cases[] = {
        {"retval=ok&x=1", SPF_PLAIN_REQUEST, SPR_DONE},
        {"RETVAL=OKAY", SPF_PLAIN_REQUEST, SPR_DONE},
        {"Ok", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, SPR_DONE},
        {"retval=error", SPF_PLAIN_REQUEST, SPR_BAD_ANSWER},
        {"<html>500</html>", SPF_PLAIN_REQUEST, SPR_BAD_ANSWER},
        {"action=decrypt&type=zubenc1&key=0&data=abab", SPF_PLAIN_REQUEST, SPR_BAD_ANSWER},
        {"action=decrypt&x", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, SPR_BAD_ANSWER},
        {"", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, SPR_DONE},
        {"anything at all", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, SPR_DONE},
        {"anything at all", SPF_PLAIN_REQUEST | SPF_NO_CHECK, SPR_BAD_ANSWER},
    };
    for (auto& c : cases) {
        Answer(c.answer);
        char answer[128] = "#";
        CZubServerRequest* request = nullptr;
        EXPECT_EQ(RunToEnd(request, "q=1", c.flags, answer, sizeof(answer)), c.state) << c.answer;
        // The text is compared for done requests alone; for the others this table makes no promise
        // about the buffer.
        if (c.state == SPR_DONE) {
            EXPECT_STREQ(answer, c.answer);
        }
        m_Queue.ReleaseRequest(request);
    }
}

// An error page is never the servlet's answer, not even for a request that
// takes any answer: an address or score posted into it is not delivered.
TEST_F(ServerPost, OnlyA2xxStatusDeliversARequest)
{
    // 299 is the upper edge that still delivers. The 503 rows carry a text that would pass the
    // answer check, so it is the status that must fail them.
    struct { int status; const char* answer; uint32_t flags; int state; } cases[] = {
        {404, "no such servlet", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, SPR_BAD_ANSWER},
        {500, "", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, SPR_BAD_ANSWER},
        {503, "retval=ok", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, SPR_BAD_ANSWER},
        {503, "retval=ok&rank=1", SPF_PLAIN_REQUEST, SPR_BAD_ANSWER},
        {302, "ok", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, SPR_BAD_ANSWER},
        {201, "anything", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK, SPR_DONE},
        {299, "retval=ok", SPF_PLAIN_REQUEST, SPR_DONE},
    };
    for (auto& c : cases) {
        Answer(c.answer);
        {
            // The block ends the lock before RunToEnd posts. The route handler takes the same
            // mutex, so holding it any longer would keep the server from answering.
            std::lock_guard<std::mutex> guard(m_Lock);
            m_nStatus = c.status;
        }
        // A mark that none of the answers contains, so an untouched buffer can be told from one
        // that was written.
        char answer[64] = "#";
        CZubServerRequest* request = nullptr;
        EXPECT_EQ(RunToEnd(request, "q=1", c.flags, answer, sizeof(answer)), c.state) << c.status << " " << c.answer;
        if (c.state != SPR_DONE) {
            EXPECT_STREQ(answer, "#") << "the error page never reaches the caller";
        }
        m_Queue.ReleaseRequest(request);
    }
}

TEST_F(ServerPost, ScrambledAnswersAreDescrambledAndSizedAfterwards)
{
    const std::string plain = "retval=ok&rank=5&dailyrank=2";
    for (EWireScheme scheme : {EWireScheme::ZubEnc1, EWireScheme::SimpBin}) {
        Answer(WrapAnswer(plain, scheme));
        char answer[256];
        CZubServerRequest* request = nullptr;
        // ZubEnc1 is what the queue uses when no flag is given, so SimpBin alone needs one.
        uint32_t flags = scheme == EWireScheme::SimpBin ? static_cast<uint32_t>(SPF_SIMPBIN) : 0u;
        ASSERT_EQ(RunToEnd(request, "q=1", flags, answer, sizeof(answer)), SPR_DONE);
        EXPECT_STREQ(answer, plain.c_str());
        // The size is that of the unwrapped text without a NUL, 28 here, and not that of the
        // longer form on the wire.
        EXPECT_EQ(m_Queue.GetResponseSize(request), static_cast<int>(plain.size()));
        m_Queue.ReleaseRequest(request);
    }
}

TEST_F(ServerPost, APlainAnswerIsCutToTheBufferAndSizedAsCut)
{
    // The answer has 510 characters. A buffer of 32 keeps 31 and the NUL, and the cut text still
    // passes the check because retval=ok stands at its front.
    Answer("retval=ok&" + std::string(500, 'p'));
    char answer[32];
    CZubServerRequest* request = nullptr;
    ASSERT_EQ(RunToEnd(request, "q=1", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, answer, sizeof(answer)), SPR_DONE);
    EXPECT_EQ(std::strlen(answer), 31u);
    EXPECT_EQ(m_Queue.GetResponseSize(request), 31);
    m_Queue.ReleaseRequest(request);
}

TEST_F(ServerPost, BodiesFollowTheFlags)
{
    // The recorded requests are picked by index below, so the list has to start empty.
    m_Server.ClearRequests();
    char answer[64];
    CZubServerRequest* request = nullptr;
    ASSERT_EQ(RunToEnd(request, "a=1&b=2", SPF_PLAIN_REQUEST, answer, sizeof(answer)), SPR_DONE);
    m_Queue.ReleaseRequest(request);
    ASSERT_EQ(RunToEnd(request, "a=1&b=2", 0, answer, sizeof(answer)), SPR_DONE);
    m_Queue.ReleaseRequest(request);
    ASSERT_EQ(RunToEnd(request, "a=1&b=2", SPF_SIMPBIN, answer, sizeof(answer)), SPR_DONE);
    m_Queue.ReleaseRequest(request);
    auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The length 8 is spelled out because a string built from the literal alone would stop at the
    // NUL and have seven characters.
    EXPECT_EQ(requests[0].m_Body, std::string("a=1&b=2\0", 8)) << "a text goes with its NUL";
    SUnwrapped zub = UnwrapBody(requests[1].m_Body);
    EXPECT_EQ(zub.m_eScheme, EWireScheme::ZubEnc1);
    EXPECT_EQ(zub.m_Plain, "a=1&b=2");
    EXPECT_EQ(requests[2].m_Body.compare(0, 39, kSimpBinPrefix), 0);
    // 39 bytes of prefix and 8 of payload: SimpBin keeps the length and carries the NUL, which the
    // ZubEnc1 body above does not give back.
    EXPECT_EQ(requests[2].m_Body.size(), 39u + 8u);
    EXPECT_EQ(UnwrapBody(requests[2].m_Body).m_Plain, std::string("a=1&b=2\0", 8)) << "unwrapped, every byte kept";
}

// A connection dropped at once ends in SPR_NO_ANSWER_AT_ONCE even with three attempts, while one
// dropped after a delay ends in SPR_NO_ANSWER. When the time-out of 1 runs out before the delayed
// answer, the state is SPR_ENDED. Garbage and an error page do count as answers, but as bad ones.
TEST_F(ServerPost, FaultsEndInTheirStates)
{
    struct { SServerFault fault; int timeOut; int attempts; int state; } cases[] = {
        {{EServerFault::Drop, 0, 0}, 10, 3, SPR_NO_ANSWER_AT_ONCE},
        {{EServerFault::Drop, 2100, 0}, 10, 1, SPR_NO_ANSWER},
        {{EServerFault::Delay, 60000, 0}, 1, 3, SPR_ENDED},
        {{EServerFault::Garbage, 0, 100}, 10, 2, SPR_BAD_ANSWER},
        {{EServerFault::ErrorPage, 0, 0}, 10, 1, SPR_BAD_ANSWER},
    };
    for (auto& c : cases) {
        m_Server.SetFault(c.fault);
        char answer[64];
        CZubServerRequest* request = nullptr;
        EXPECT_EQ(RunToEnd(request, "q=1", SPF_PLAIN_REQUEST, answer, sizeof(answer), c.timeOut, c.attempts, 10),
                  c.state)
            << static_cast<int>(c.fault.m_eKind);
        m_Queue.ReleaseRequest(request);
    }
}

TEST_F(ServerPost, ASecondAttemptRescuesADroppedOne)
{
    // Index 0 is the first request to arrive; the default fault lets the later ones through to the
    // route.
    m_Server.SetFaultPolicy([](const SHttpRequest&, int index) {
        return index == 0 ? SServerFault{EServerFault::Drop, 0, 0} : SServerFault{};
    });
    char answer[64];
    CZubServerRequest* request = nullptr;
    ASSERT_EQ(RunToEnd(request, "q=1", SPF_PLAIN_REQUEST, answer, sizeof(answer), 10, 3, 10), SPR_DONE);
    auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].Header("host"), requests[1].Header("host")) << "the retry goes to another name";
    m_Queue.ReleaseRequest(request);
    // The good host is remembered for the next request.
    ASSERT_EQ(RunToEnd(request, "q=2", SPF_PLAIN_REQUEST, answer, sizeof(answer)), SPR_DONE);
    EXPECT_EQ(m_Server.Requests().back().Header("host"), requests[1].Header("host"));
    m_Queue.ReleaseRequest(request);
}

TEST_F(ServerPost, CancelAfterTheAnswerKeepsDone)
{
    char answer[64];
    CZubServerRequest* request = nullptr;
    ASSERT_EQ(RunToEnd(request, "q=1", SPF_PLAIN_REQUEST, answer, sizeof(answer)), SPR_DONE);
    m_Queue.CancelRequest(request);
    // There is no event to poll for when nothing should change, so this gives the queue time to
    // act on the cancel and a wrong change of state time to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(m_Queue.GetRequestStatus(request), SPR_DONE) << "held requests keep their end state";
    m_Queue.ReleaseRequest(request);
    // The record may become free some time after the release, hence the poll. The released handle
    // can still be asked for its status.
    EXPECT_TRUE(PollUntil([&] { return m_Queue.GetRequestStatus(request) == SPR_FREE; }));
}

TEST_F(ServerPost, CancelEndsARunningRequest)
{
    m_Server.SetFault({EServerFault::Delay, 60000, 0});
    char answer[64];
    CZubServerRequest* request = nullptr;
    ASSERT_TRUE(m_Queue.PostText("games.localhost", "/svc", "q", SPF_PLAIN_REQUEST, answer, sizeof(answer), &request, 60, 1, 10));
    // Waits until the server has the request, so the cancel meets one that is under way and not
    // one that has yet to be sent.
    PollUntil([&] { return m_Server.RequestCount() == 1; });
    m_Queue.CancelRequest(request);
    EXPECT_TRUE(PollUntil([&] { return m_Queue.GetRequestStatus(request) == SPR_ENDED; }));
    m_Queue.ReleaseRequest(request);
}

TEST_F(ServerPost, ARecycledRecordGetsBuffersOfItsOwnSize)
{
    // The answer has 3010 characters: the first request cuts it to 15, the second must get it
    // whole. A record that kept the buffer size of its first use would cut it again.
    Answer("retval=ok&" + std::string(3000, 'r'));
    char small[16];
    CZubServerRequest* first = nullptr;
    ASSERT_EQ(RunToEnd(first, "q", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, small, sizeof(small)), SPR_DONE);
    m_Queue.ReleaseRequest(first);
    // The record must be free before the next post, or the queue would have to take another one
    // and the handles would differ.
    ASSERT_TRUE(PollUntil([&] { return m_Queue.GetRequestStatus(first) == SPR_FREE; }));
    std::vector<char> large(4096);
    CZubServerRequest* request = nullptr;
    ASSERT_EQ(RunToEnd(request, "q", SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE, large.data(), static_cast<int>(large.size())),
              SPR_DONE);
    EXPECT_EQ(request, first) << "the freed record serves the next request";
    EXPECT_EQ(m_Queue.GetResponseSize(request), 3010);
    m_Queue.ReleaseRequest(request);
}

TEST_F(ServerPost, TermEndsRunningRequests)
{
    m_Server.SetFault({EServerFault::Delay, 60000, 0});
    char answer[64];
    CZubServerRequest* request = nullptr;
    ASSERT_TRUE(m_Queue.PostText("games.localhost", "/svc", "q", SPF_PLAIN_REQUEST, answer, sizeof(answer), &request, 60, 3, 1));
    PollUntil([&] { return m_Server.RequestCount() >= 1; });
    // The handle is not released first: Term has to end the request by itself, while the answer
    // buffer is still in scope.
    m_Queue.Term();
    EXPECT_EQ(m_Queue.GetRequestStatus(request), SPR_FREE) << "a stopped queue knows no requests";
    // TearDown stops the queue once more, so this start puts it back into the state SetUp left.
    EXPECT_TRUE(m_Queue.Init()) << "and can start again";
}

TEST_F(ServerPost, RefusesBadRequests)
{
    char answer[8];
    CZubServerRequest* request = nullptr;
    // Each call breaks one rule: an empty server, path or text, then a zero time-out, attempt
    // count or retry time. A refused post leaves the handle as it was, here null.
    EXPECT_FALSE(m_Queue.PostText("", "/svc", "q", 0, answer, 8, &request, 10, 1, 1));
    EXPECT_FALSE(m_Queue.PostText("h", "", "q", 0, answer, 8, &request, 10, 1, 1));
    EXPECT_FALSE(m_Queue.PostText("h", "/svc", "", 0, answer, 8, &request, 10, 1, 1));
    EXPECT_FALSE(m_Queue.PostText("h", "/svc", "q", 0, answer, 8, &request, 0, 1, 1));
    EXPECT_FALSE(m_Queue.PostText("h", "/svc", "q", 0, answer, 8, &request, 10, 0, 1));
    EXPECT_FALSE(m_Queue.PostText("h", "/svc", "q", 0, answer, 8, &request, 10, 1, 0));
    EXPECT_EQ(request, nullptr);
    // Init was not called on this queue, so it refuses even good arguments; a null handle reads as
    // SPR_FREE.
    CZubServerPost stopped;
    EXPECT_FALSE(stopped.PostText("h", "/svc", "q", 0, answer, 8, &request, 10, 1, 1));
    EXPECT_EQ(stopped.GetRequestStatus(request), SPR_FREE);
}

TEST_F(ServerPost, NoServerAtAllFailsCleanly)
{
    // A port where no server listens: every attempt is refused at once.
    CRefusingPort closed;
    ASSERT_TRUE(closed.IsValid());
    // Takes the routing over from the fixture's server, which is still running and would otherwise
    // answer.
    closed.RouteAllHostsHere();
    char answer[64];
    CZubServerRequest* request = nullptr;
    int state = RunToEnd(request, "q", 0, answer, sizeof(answer), 10, 3, 10);
    // Both states are accepted, because which one is reported depends on how quickly the refusals
    // come.
    EXPECT_TRUE(state == SPR_NO_ANSWER_AT_ONCE || state == SPR_NO_ANSWER) << state;
    m_Queue.ReleaseRequest(request);
}

}  // namespace
