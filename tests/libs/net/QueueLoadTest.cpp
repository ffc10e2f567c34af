// Thirty-two requests at once with a fifth of the answers dropped and a fifth
// delayed: every handle ends in a defined state and nothing stays open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/net/ZubServerPost.h"
#include "platform/wininet/WinINet.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Sends thirty-two posts through one queue, polls until no handle is running, then checks each end
// state and releases the handle. Each request has its own number echoed, so an answer that lands
// in another request's buffer is noticed. Queue and server are both stopped before the open
// WinINet handles are counted.
TEST(QueueLoad, ThirtyTwoRequestsAllEndInADefinedState)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    server.RouteAllHostsHere();
    server.AddRoute("/svc", [](const SHttpRequest& r) { return SHttpResponse{200, "retval=ok&echo=" + r.m_Body}; });
    server.SetFaultPolicy([](const SHttpRequest&, int index) { return FifthDroppedFifthDelayed(index, 400); });
    CZubServerPost queue;
    ASSERT_TRUE(queue.Init());
    constexpr int kRequests = 32;
    // The queue is handed pointers into these vectors, so both get their full size here and must
    // not be reallocated while requests run.
    std::vector<std::vector<char>> answers(kRequests, std::vector<char>(256));
    std::vector<CZubServerRequest*> handles(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        std::string text = "n=" + std::to_string(i);
        ASSERT_TRUE(queue.PostText("games.localhost", "/svc", text.c_str(), SPF_PLAIN_REQUEST, answers[i].data(),
                                   256, &handles[i], 20, 2, 30));
    }
    ASSERT_TRUE(PollUntil([&] {
        for (CZubServerRequest* handle : handles)
            if (queue.GetRequestStatus(handle) == SPR_RUNNING)
                return false;
        return true;
    }, 60000));
    int done = 0;
    for (int i = 0; i < kRequests; ++i) {
        int state = queue.GetRequestStatus(handles[i]);
        EXPECT_TRUE(state >= SPR_DONE && state <= SPR_NO_ANSWER_AT_ONCE) << i << ": " << state;
        if (state == SPR_DONE) {
            ++done;
            // The echoed body brings back the NUL that PostText sends, and building the string
            // from data() stops there.
            EXPECT_EQ(std::string(answers[i].data()), "retval=ok&echo=n=" + std::to_string(i));
        }
        queue.ReleaseRequest(handles[i]);
    }
    // In integer arithmetic 32 * 3 / 5 is 19, so nineteen requests must end as done.
    EXPECT_GE(done, kRequests * 3 / 5) << "dropped answers get a second attempt";
    queue.Term();
    server.Stop();
    EXPECT_EQ(InternetOpenHandleCount(), 0);
}

}  // namespace
