// The leaderboard client against the game-server stand-in: exact bodies,
// rows put and got back, ranks, the offline copy and the refusals.
#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "libs/net/NetSettings.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubLeaderBoard.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Profile.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"

namespace {

class LeaderBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(m_Queue.Init());
        m_pBoard = std::make_unique<CZubLeaderBoard>();
        ASSERT_TRUE(m_pBoard->Init(&m_Queue, GetNetServer(NET_SERVICE_LEADERBOARD),
                                   GetNetServicePath(NET_SERVICE_LEADERBOARD), "tl", "v1.1", nullptr, nullptr, 0,
                                   nullptr, "ch7"));
    }
    void TearDown() override
    {
        // The board sends through the queue and the queue talks to the server, so they are shut
        // down in that order.
        m_pBoard->Term();
        m_Queue.Term();
        m_Server.Stop();
    }
    int PollToEnd()
    {
        int result = 0;
        // Keeps the result of the poll that ended the wait instead of asking again. If the wait
        // runs out, the result is still ZUBLB_STARTED and the caller's check fails.
        PollUntil([&] { result = m_pBoard->Poll(); return result != ZUBLB_STARTED; }, 30000);
        return result;
    }
    // A failed ASSERT in here leaves only this helper; the calling test runs on.
    void AddRow(int index, const char* name, int score)
    {
        ASSERT_TRUE(m_pBoard->AddParam(index, "name", name));
        ASSERT_TRUE(m_pBoard->AddParamInt(index, "score", score));
        ASSERT_TRUE(m_pBoard->AddParamInt64(index, "gameend", 132000000000000000LL));
        ASSERT_TRUE(m_pBoard->AddParamBool(index, "demo", false));
    }
    std::string IniPath()
    {
        const char* home = std::getenv("XDG_DATA_HOME");
        std::filesystem::path folder = home ? home : TestScratchDir().string();
        // The folder may not exist yet, and the settings file can only be written into an existing
        // one.
        std::filesystem::create_directories(folder);
        return (folder / "leaderboard-test.ini").string();
    }

    CGameTestServer m_Server;
    CZubServerPost m_Queue;
    std::unique_ptr<CZubLeaderBoard> m_pBoard;
};

TEST_F(LeaderBoard, PutsRowsWithTheExactBodyAndReadsTheRank)
{
    AddRow(1, "Al&Bo", 1200);
    // Poll fills this in when the answer arrives, so it has to stay alive until the request has
    // ended.
    int rank = -1;
    ASSERT_EQ(m_pBoard->PutScores("tavelore_daily", 1, &rank, 0, nullptr), ZUBLB_STARTED);
    // The refused put sends nothing; the server sees a single request below.
    EXPECT_EQ(m_pBoard->PutScores("tavelore_daily", 1, &rank, 0, nullptr), ZUBLB_BUSY);
    ASSERT_EQ(PollToEnd(), ZUBLB_DONE);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(m_pBoard->GetParamLength(), 0) << "a done put clears the rows";

    auto received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_LEADERBOARD));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_eScheme, EWireScheme::ZubEnc1);
    // The rows come first, in the order they were added, followed by the client's own fields. The
    // ampersand in the name travels as \046 and cannot split the field. The null region and
    // language given to Init go out as northamerica and english.
    EXPECT_EQ(received[0].m_Plain,
              "name[1]=Al\\046Bo&score[1]=1200&gameend[1]=132000000000000000&demo[1]=false&"
              "action=addscores&game=tl&board=tavelore_daily&version=v1.1&region=northamerica&language=english"
              "&channelid=ch7");
}

TEST_F(LeaderBoard, GetsRowsBackInBothAnswerForms)
{
    AddRow(1, "Al&Bo", 1200);
    AddRow(2, "Cy=Di", 3400);
    ASSERT_EQ(m_pBoard->PutScores("tavelore_alltime", 0, nullptr, 0, nullptr), ZUBLB_STARTED);
    ASSERT_EQ(PollToEnd(), ZUBLB_DONE);
    for (bool scrambled : {false, true}) {
        m_Server.SetScrambleAnswers(scrambled);
        ASSERT_EQ(m_pBoard->GetScores("tavelore_alltime", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0), ZUBLB_STARTED);
        ASSERT_EQ(PollToEnd(), ZUBLB_DONE);
        char name[32];
        // Rows come back by rank, not in the order they were put: 3400 beats 1200, so the second
        // row added is now row 1.
        ASSERT_TRUE(m_pBoard->GetValue(1, "name", name, sizeof(name)));
        EXPECT_STREQ(name, "Cy=Di");
        EXPECT_EQ(m_pBoard->GetValueInt(1, "score", 0), 3400);
        ASSERT_TRUE(m_pBoard->GetValue(2, "name", name, sizeof(name)));
        EXPECT_STREQ(name, "Al&Bo");
        EXPECT_EQ(m_pBoard->GetValueInt64(2, "gameend", 0), 132000000000000000LL);
        // The default is true, so false can only come from the answer. Row 3 does not exist and
        // gives its default of -5.
        EXPECT_FALSE(m_pBoard->GetValueBool(2, "demo", true));
        EXPECT_EQ(m_pBoard->GetValueInt(3, "score", -5), -5);
    }
    auto received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_LEADERBOARD));
    // One put and two gets; the second entry is the first of the gets.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].m_Plain,
              "action=getscores&board=tavelore_alltime&game=tl&version=v1.1&region=northamerica&language=english"
              "&start=1&end=20&channelid=ch7");
}

TEST_F(LeaderBoard, APreparedBodyTravelsInsteadOfTheQuery)
{
    // The control bytes show that the body is sent by its given length and without escaping, and
    // no getscores field is added to it.
    const std::string body = "action=addscores&name=Ed&data=\x01\x02raw";
    int rank = 0, daily = 0;
    ASSERT_EQ(m_pBoard->GetScores("tavelore_racing", 1, 20, &rank, -1, body.data(), static_cast<int>(body.size()),
                                  &daily, -1),
              ZUBLB_STARTED);
    ASSERT_EQ(PollToEnd(), ZUBLB_DONE);
    auto received = m_Server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_Plain, "action=addscores&name=Ed&data=\x01\x02raw");
}

TEST_F(LeaderBoard, RefusalsAndResults)
{
    // The arguments are fine but no row was added, so nothing reaches the server.
    EXPECT_EQ(m_pBoard->PutScores("tavelore_daily", 0, nullptr, 0, nullptr), ZUBLB_NOTHING_TO_SEND);
    EXPECT_TRUE(m_Server.Received().empty());
    EXPECT_EQ(m_pBoard->PutScores("", 0, nullptr, 0, nullptr), ZUBLB_BAD_ARGUMENTS);
    // Places count from 1, and the end must not lie before the start.
    EXPECT_EQ(m_pBoard->GetScores("b", 0, 20, nullptr, 0, nullptr, 0, nullptr, 0), ZUBLB_BAD_ARGUMENTS);
    EXPECT_EQ(m_pBoard->GetScores("b", 5, 4, nullptr, 0, nullptr, 0, nullptr, 0), ZUBLB_BAD_ARGUMENTS);
    EXPECT_EQ(m_pBoard->Poll(), ZUBLB_NOTHING_PENDING);
    EXPECT_EQ(m_pBoard->Cancel(), ZUBLB_NOTHING_PENDING);
    // Rows also count from 1. An empty key, a key of 257 characters and a value of 98305
    // characters are refused too.
    EXPECT_FALSE(m_pBoard->AddParam(0, "name", "x"));
    EXPECT_FALSE(m_pBoard->AddParam(1, "", "x"));
    EXPECT_FALSE(m_pBoard->AddParam(1, std::string(257, 'n').c_str(), "x"));
    EXPECT_FALSE(m_pBoard->AddParam(1, "name", std::string(98305, 'v').c_str()));
    CZubLeaderBoard idle;
    EXPECT_EQ(idle.Poll(), ZUBLB_NOT_INITIALIZED);
    // Without Init the result is 0, not the caller's default of 9.
    EXPECT_EQ(idle.GetValueInt(1, "score", 9), 0);
}

TEST_F(LeaderBoard, RowsThatDoNotFitAreRefusedWhole)
{
    const std::string value(98000, 'v');
    int added = 0;
    while (m_pBoard->AddParam(added + 1, "details", value.c_str()))
        ++added;
    EXPECT_EQ(added, 1);
    // The length is that of the first row alone, 12 + 98000 = 98012, so nothing of the refused row
    // was left behind. Each field ends with its own separator.
    EXPECT_EQ(m_pBoard->GetParamLength(), static_cast<int>(std::strlen("details[1]=&") + value.size()));
}

TEST_F(LeaderBoard, AQueryThatDoesNotFitIsRefused)
{
    // Five fields of 255 characters make 1275 before any names are added. Init accepts them; the
    // refusal comes when the query is built, before anything is sent.
    std::string field(255, 'f');
    CZubLeaderBoard big;
    ASSERT_TRUE(big.Init(&m_Queue, "h", "/p", "tl", field.c_str(), field.c_str(), field.c_str(), 0, field.c_str(),
                         field.c_str()));
    EXPECT_EQ(big.GetScores("tavelore_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0), ZUBLB_BAD_ARGUMENTS);
    EXPECT_TRUE(m_Server.Received().empty());
}

TEST_F(LeaderBoard, TheClientsOwnFieldsAreEscapedLikeEveryValue)
{
    // Settings and build values that hold the form's own characters.
    CZubLeaderBoard odd;
    ASSERT_TRUE(odd.Init(&m_Queue, GetNetServer(NET_SERVICE_LEADERBOARD), GetNetServicePath(NET_SERVICE_LEADERBOARD),
                         "tl", "v1&x=1", "en[gb]", "eu=west", 0, "p&q", "c\\7"));
    ASSERT_EQ(odd.GetScores("tavelore_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0), ZUBLB_STARTED);
    PollUntil([&] { return odd.Poll() != ZUBLB_STARTED; }, 30000);
    auto received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_LEADERBOARD));
    ASSERT_EQ(received.size(), 1u);
    // In \0751 the escape is \075 and the last 1 belongs to the value. The backslash in the
    // channel is doubled, so the server can tell it from an escape.
    EXPECT_EQ(received[0].m_Plain,
              "action=getscores&board=tavelore_daily&game=tl&version=v1\\046x\\0751&region=eu\\075west"
              "&language=en\\133gb\\135&start=1&end=20&partnerid=p\\046q&channelid=c\\\\7");
    // This board uses the fixture's queue, so it must end before TearDown ends the queue.
    odd.Term();
}

TEST_F(LeaderBoard, FailedRequestStaysUntilCancelled)
{
    m_Server.Http().SetFault({EServerFault::Garbage, 0, 32});
    AddRow(1, "Al", 10);
    ASSERT_EQ(m_pBoard->PutScores("tavelore_daily", 1, nullptr, 0, nullptr), ZUBLB_STARTED);
    EXPECT_EQ(PollToEnd(), ZUBLB_FAILED);
    // Polling again does not clear a failure. Only after Cancel does the board report that nothing
    // is pending.
    EXPECT_EQ(m_pBoard->Poll(), ZUBLB_FAILED);
    EXPECT_EQ(m_pBoard->Cancel(), ZUBLB_CANCELLED);
    EXPECT_EQ(m_pBoard->Poll(), ZUBLB_NOTHING_PENDING);
}

TEST_F(LeaderBoard, AnAnswerCutToTheBufferIsNotRead)
{
    // Puts a real row on the board first, so the get would have something to return if its answer
    // were not oversized.
    AddRow(1, "Al", 10);
    ASSERT_EQ(m_pBoard->PutScores("tavelore_daily", 1, nullptr, 0, nullptr), ZUBLB_STARTED);
    ASSERT_EQ(PollToEnd(), ZUBLB_DONE);
    m_Server.Http().SetFault({EServerFault::TooLong, 0, 200000});
    ASSERT_EQ(m_pBoard->GetScores("tavelore_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0), ZUBLB_STARTED);
    EXPECT_EQ(PollToEnd(), ZUBLB_FAILED);
    char name[32];
    EXPECT_FALSE(m_pBoard->GetValue(1, "name", name, sizeof(name))) << "no row of a cut answer";
    EXPECT_EQ(m_pBoard->Cancel(), ZUBLB_CANCELLED);
}

TEST_F(LeaderBoard, OfflineCopyRoundTripsThroughTheSettingsFile)
{
    std::string ini = IniPath();
    // The name holds a backslash and row 2 is left out, so the copy must keep both the escape and
    // the gap.
    AddRow(1, "Zed\\Quo", 77);
    AddRow(3, "Amy", 5);
    ASSERT_TRUE(m_pBoard->SaveOffline("tavelore", ini.c_str(), "Scores"));
    char stored[4096];
    GetPrivateProfileStringA("Scores", "tavelore", "", stored, sizeof(stored), ini.c_str());
    // The stored text must carry the scrambling prefix and not be a plain form.
    EXPECT_EQ(std::strncmp(stored, kZubEnc1Prefix, std::strlen(kZubEnc1Prefix)), 0);

    // A second client does the loading, so the rows can only come from the file.
    auto other = std::make_unique<CZubLeaderBoard>();
    ASSERT_TRUE(other->Init(&m_Queue, "h", "/p", "tl", "v1.1", nullptr, nullptr, 0, nullptr, nullptr));
    ASSERT_TRUE(other->LoadOffline("tavelore", ini.c_str(), "Scores"));
    char name[32];
    ASSERT_TRUE(other->GetValue(1, "name", name, sizeof(name)));
    EXPECT_STREQ(name, "Zed\\Quo");
    EXPECT_EQ(other->GetValueInt(3, "score", 0), 5);
    EXPECT_FALSE(other->GetValue(2, "name", name, sizeof(name)));

    // Replaces the entry with plain text that lacks the prefix. The client still holds the rows of
    // the good load, so the refused load has to drop them as well.
    ASSERT_TRUE(WritePrivateProfileStringA("Scores", "tavelore", "name[1]=Hand&score[1]=999999", ini.c_str()));
    EXPECT_FALSE(other->LoadOffline("tavelore", ini.c_str(), "Scores"));
    EXPECT_FALSE(other->GetValue(1, "name", name, sizeof(name))) << "a hand-written copy leaves no rows";
    EXPECT_FALSE(other->LoadOffline("missing", ini.c_str(), "Scores"));
}

}  // namespace
