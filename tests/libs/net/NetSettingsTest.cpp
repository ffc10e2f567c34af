// The services' servers and paths as the build keys set them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/net/NetSettings.h"
#include "libs/rez/ZubInfo.h"

namespace {

// Checks the table of service servers and paths, first with its defaults and then after keys from
// a text in memory are loaded over them. The settings are shared by the whole process, so the
// first test resets them before reading and the second resets them at its end, which leaves the
// defaults for whatever runs next.
TEST(NetSettings, DefaultsStayOnThisMachine)
{
    ResetNetSettings();
    for (int i = 0; i < NET_SERVICE_COUNT; ++i) {
        std::string server = GetNetServer(static_cast<ENetService>(i));
        // Compares the last ten characters, the length of ".localhost". A name shorter than that
        // would make the subtraction wrap and substr throw.
        EXPECT_EQ(server.substr(server.size() - 10), ".localhost") << server;
    }
    EXPECT_STREQ(GetNetServicePath(NET_SERVICE_LEADERBOARD), "/ZubLeaderBoard1Servlet/ZubLeaderBoard1Servlet");
    EXPECT_STREQ(GetNetServicePath(NET_SERVICE_PICTURES), "ZubTaveloreServlet/ZubTaveloreServlet");
}

TEST(NetSettings, BuildKeysSetServersAndPaths)
{
    const char text[] =
        "[BUILD]\n"
        "NET_SERVER_SUFFIX=games.example\n"
        "RACING_SERVER=https://race.example\n"
        "WORDS_PATH=/words\n"
        "NET_HOST_OVERRIDE=bad\n";
    CZubInfo info;
    info.LoadFromMemory(text, std::strlen(text));
    LoadNetSettingsFromInfo(info);
    EXPECT_STREQ(GetNetServer(NET_SERVICE_LEADERBOARD), "games.example");
    EXPECT_STREQ(GetNetServer(NET_SERVICE_RACING), "https://race.example");
    EXPECT_STREQ(GetNetServicePath(NET_SERVICE_WORDS), "/words");
    EXPECT_STREQ(GetNetServicePath(NET_SERVICE_RACING), "/ZubTaveloreRacingServlet/ZubTaveloreRacingServlet");
    // Port 0 and an empty host are refused; a host with a nonzero port is taken.
    EXPECT_FALSE(SetNetHostOverride("127.0.0.1:0"));
    EXPECT_FALSE(SetNetHostOverride(":80"));
    EXPECT_TRUE(SetNetHostOverride("127.0.0.1:8080"));
    ResetNetSettings();
    EXPECT_STREQ(GetNetServer(NET_SERVICE_LEADERBOARD), "tavelore.localhost");
}

}  // namespace
