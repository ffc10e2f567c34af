// The rotating host names: first choices, spreading over tries and servers,
// and the memory of the last good and bad host.
#include <gtest/gtest.h>

#include <string>

#include "libs/net/ZubServerNameProvider.h"

namespace {

// Checks which host name the rotator offers for each attempt, and how reported successes and
// failures change the choice. SetUp seeds the generator before Init, which draws the starting
// server, and the tests work out the expected names from that server with Name and Next. Host
// takes the hosts already in use, newest first.
class HostRotation : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeedHostRotation(1);
        ASSERT_TRUE(m_Rotator.Init("games.example"));
        m_nServer = m_Rotator.GetCurrentServer();
    }
    std::string Name(int server, int t) { return "try" + std::to_string(t) + ".srv" + std::to_string(server) + ".games.example"; }
    // Null is turned into an empty string, since a std::string must not be built from a null
    // pointer.
    std::string Host(const char* current = nullptr, const char* previous = nullptr)
    {
        const char* host = m_Rotator.GetHost(current, previous);
        return host ? host : "";
    }
    // Servers run from 1 to 12: 11 gives 12, and 12 gives 1.
    int Next(int server) { return server % 12 + 1; }

    CZubServerNameRotator m_Rotator;
    int m_nServer = 0;
};

TEST_F(HostRotation, FirstServerComesFromTheRotationsOwnGenerator)
{
    EXPECT_GE(m_nServer, 1);
    EXPECT_LE(m_nServer, 12);
    CZubServerNameRotator again;
    SeedHostRotation(1);
    again.Init("games.example");
    EXPECT_EQ(again.GetCurrentServer(), m_nServer);
}

TEST_F(HostRotation, AttemptsWalkTheTriesThenTheNextServer)
{
    std::string first = Host();
    EXPECT_EQ(first, Name(m_nServer, 1));
    std::string second = Host(first.c_str());
    EXPECT_EQ(second, Name(m_nServer, 2));
    std::string third = Host(second.c_str(), first.c_str());
    EXPECT_EQ(third, Name(m_nServer, 3));
    std::string fourth = Host(third.c_str(), second.c_str());
    EXPECT_EQ(fourth, Name(m_nServer, 1)) << "tries 3 and 2 taken: try 1 again";
}

TEST_F(HostRotation, LastBadTryMovesTheThirdAttemptToTheNextServer)
{
    m_Rotator.OnFailure(Name(m_nServer, 3).c_str());
    // Tries 2 and 1 are in use and 3 was the last to fail, so this server has nothing left to
    // offer.
    std::string third = Host(Name(m_nServer, 2).c_str(), Name(m_nServer, 1).c_str());
    EXPECT_EQ(third, Name(Next(m_nServer), 1));
    EXPECT_EQ(m_Rotator.GetCurrentServer(), Next(m_nServer));
}

TEST_F(HostRotation, TwelveIsFollowedByOne)
{
    // Each pass uses up one server in the same way and moves on by one, so 12 is reached after at
    // most eleven passes.
    while (m_Rotator.GetCurrentServer() != 12) {
        int server = m_Rotator.GetCurrentServer();
        m_Rotator.OnFailure(Name(server, 3).c_str());
        Host(Name(server, 2).c_str(), Name(server, 1).c_str());
    }
    m_Rotator.OnFailure(Name(12, 3).c_str());
    EXPECT_EQ(Host(Name(12, 2).c_str(), Name(12, 1).c_str()), Name(1, 1));
}

TEST_F(HostRotation, ABadFirstHostMovesTheFirstAttempt)
{
    m_Rotator.OnFailure(Name(m_nServer, 1).c_str());
    EXPECT_EQ(Host(), Name(Next(m_nServer), 1));
}

TEST_F(HostRotation, TheLastGoodHostIsTriedFirstUntilItFails)
{
    std::string good = Name(Next(m_nServer), 2);
    m_Rotator.OnSuccess(good.c_str());
    EXPECT_EQ(Host(), good);
    // The alternative comes from the good host's server, not from the current one.
    EXPECT_EQ(Host(good.c_str()), Name(Next(m_nServer), 1)) << "a second attempt avoids the running one";
    EXPECT_EQ(Host(Name(m_nServer, 1).c_str()), good);
    m_Rotator.OnFailure(good.c_str());
    // The failure wipes out the remembered host, and the choice falls back to the current server,
    // which has not moved.
    EXPECT_EQ(Host(), Name(m_nServer, 1));
}

TEST_F(HostRotation, SecondAttemptSkipsTheLastBadTry)
{
    m_Rotator.OnFailure(Name(m_nServer, 2).c_str());
    EXPECT_EQ(Host(Name(m_nServer, 1).c_str()), Name(m_nServer, 3));
}

TEST(FixedHost, AlwaysTheSameName)
{
    CZubServerNameFixed fixed;
    ASSERT_TRUE(fixed.Init("pics.example"));
    EXPECT_STREQ(fixed.GetHost(nullptr, nullptr), "pics.example");
    fixed.OnFailure("pics.example");
    EXPECT_STREQ(fixed.GetHost("pics.example", "pics.example"), "pics.example");
}

TEST(ParseRotatedHost, ReadsTryAndServer)
{
    int t = 0, server = 0;
    ParseRotatedHost("try3.srv11.x9.example", &t, &server);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(server, 11);
    // The variables still hold 3 and 11, so the zeros must be written by this call.
    ParseRotatedHost("plain.example", &t, &server);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(server, 0);
}

}  // namespace
