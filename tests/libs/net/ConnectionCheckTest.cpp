// The connection check: a reachable host, a refused one, and Term mid-check.
#include <gtest/gtest.h>

#include "libs/net/ZubCheckINetConn.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Checks the connection test against local ports only, by routing host names to a loopback server
// or to a port that refuses. Init starts a check, GetStatus is polled until it leaves the checking
// state, and Term returns the object to its uninitialised state for the next Init.
TEST(ConnectionCheck, ReachableAndRefusedHosts)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    server.RouteAllHostsHere();
    CZubCheckINetConn check;
    EXPECT_EQ(check.GetStatus(), ZUBINET_STATUS_NOT_INITIALIZED);
    ASSERT_TRUE(check.Init("http://www.tavelore.localhost/", 5));
    EXPECT_FALSE(check.Init("http://www.tavelore.localhost/", 5)) << "one check at a time";
    ASSERT_TRUE(PollUntil([&] { return check.GetStatus() != ZUBINET_STATUS_CHECKING; }));
    EXPECT_EQ(check.GetStatus(), ZUBINET_STATUS_CONNECTED);
    check.Term();

    // The same object is used again, so a connected result left from the first check would show up
    // here.
    server.Stop();
    CRefusingPort closed;
    ASSERT_TRUE(closed.IsValid());
    closed.RouteAllHostsHere();
    ASSERT_TRUE(check.Init("http://www.tavelore.localhost/", 5));
    ASSERT_TRUE(PollUntil([&] { return check.GetStatus() != ZUBINET_STATUS_CHECKING; }));
    EXPECT_EQ(check.GetStatus(), ZUBINET_STATUS_NOT_CONNECTED);
    check.Term();
}

TEST(ConnectionCheck, TermDuringACheckJoinsAndAllowsANewOne)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Start());
    server.RouteAllHostsHere();
    CZubCheckINetConn check;
    // A bare host name is accepted as well as a full URL.
    ASSERT_TRUE(check.Init("www.tavelore.localhost", 5));
    // Term does not wait for a verdict, so the check may still be running.
    check.Term();
    EXPECT_EQ(check.GetStatus(), ZUBINET_STATUS_NOT_INITIALIZED);
    ASSERT_TRUE(check.Init("www.tavelore.localhost", 5));
    EXPECT_TRUE(PollUntil([&] { return check.GetStatus() == ZUBINET_STATUS_CONNECTED; }));
    EXPECT_FALSE(check.Init("", 5));
}

}  // namespace
