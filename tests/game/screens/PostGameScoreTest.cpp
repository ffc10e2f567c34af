// Posting a finished game: a picture game's row in the local table and its
// remembered place; a race's result body, its trip to the racing server
// with the get, the racing rows that come back and the ones refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/screens/PostGameScore.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/ByteOrder.h"
#include "libs/net/FormAnswer.h"
#include "libs/net/NetSettings.h"
#include "libs/net/ZubServerPost.h"
#include "tests/game/screens/ScoreTablesFixture.h"
#include "tests/game/screens/ScoreTestUtil.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/ScratchDir.h"

namespace {

// A recorded game's image: the header's figures, name and saving time,
// then some body bytes (NULs and high bytes included).
std::vector<uint8_t> RecordedImage(const char* name, size_t bodySize)
{
    // The layout the race tests rely on: eight 32-bit little-endian figures from offset 0, the
    // name at 40, the saving time at 72 and the body from 80. The name has 32 bytes before the
    // time begins, so it must stay below that to keep its closing NUL.
    std::vector<uint8_t> image(80 + bodySize, 0);
    const uint32_t figures[8] = {1102, 3, 40, 90, 65, 30000, 61000, 45000};
    for (int i = 0; i < 8; ++i)
        WriteLe32(image.data() + 4 * i, figures[i]);
    std::memcpy(image.data() + 40, name, std::strlen(name));
    // The low half of the time comes first, then the high half: 0x1 and 0x89ABCDEF make
    // 6604705263, the gametime expected in the posted race.
    WriteLe32(image.data() + 72, 0x89ABCDEFu);
    WriteLe32(image.data() + 76, 0x01u);
    for (size_t i = 0; i < bodySize; ++i)
        image[80 + i] = static_cast<uint8_t>(i * 37);
    return image;
}

// Starts the score tables with a region that holds an '&' and with a channel id, so that the
// race's body shows both the escaping and the optional field.
class PostScore : public ScoreTablesFixture {
protected:
    void SetUp() override
    {
        SScoreServerSettings settings;
        settings.m_sRegion = "eu&west";
        settings.m_sChannelId = "ch9";
        StartTables(settings, "post.ini");
    }
};

TEST_F(PostScore, APictureGameBecomesALocalRowAndIsRemembered)
{
    uint64_t before = GetSystemFileTime();
    ASSERT_TRUE(PostGameScore("Ann", PictureGame(300, "{g1}")));
    ASSERT_TRUE(PostGameScore("Bob", PictureGame(500, "{g2}")));
    ASSERT_EQ(Local().GetCount(), 2);
    // Bob was posted second but stands first with 500 against 300. The reference leads into the
    // table itself, so the address check below shows that the remembered game points at the row
    // and not at a copy.
    const CHighScoreEntry& bob = Local().GetEntry(0);
    EXPECT_EQ(g_LastPostedGame.m_pEntry, &bob);
    EXPECT_EQ(Local().GetLastPosted(), 0);
    EXPECT_EQ(bob.averagewordlength, 4567) << "x 1000, cut";
    EXPECT_EQ(bob.level, 4);
    EXPECT_EQ(bob.details, "none");
    EXPECT_FALSE(bob.demo);
    EXPECT_EQ(bob.progstart, 100u);
    EXPECT_GE(bob.gameend, before);

    // The same game id again: the first such row from the top.
    ASSERT_TRUE(PostGameScore("Cy", PictureGame(100, "{g2}")));
    // Cy's 100 points share Bob's id {g2} but stand below his 500, so the remembered row is Bob's,
    // still at the top.
    EXPECT_EQ(g_LastPostedGame.m_pEntry, &Local().GetEntry(0));

    // The duel's row is the fourth, after Ann, Bob and Cy; the count checked after the refused
    // posts builds on that.
    SFinishedGame duel = PictureGame(50, "{g3}");
    duel.m_nMode = GM_WORDDUEL;
    ASSERT_TRUE(PostGameScore("Di", duel));
    EXPECT_NE(Local().FindGame("{g3}"), -1) << "a duel's score is the player's own";

    // An empty name, a null name and a game without a mode each make the post return false, unlike
    // the later cases that return true and yet add no row.
    EXPECT_FALSE(PostGameScore("", PictureGame(900, "{g4}")));
    EXPECT_FALSE(PostGameScore(nullptr, PictureGame(900, "{g4}")));
    SFinishedGame none = PictureGame(900, "{g4}");
    none.m_nMode = GM_NONE;
    EXPECT_FALSE(PostGameScore("Ed", none));
    EXPECT_EQ(Local().GetCount(), 4) << "a refused post changes nothing";

    // A game without an id is kept but never taken for another row without one.
    ASSERT_TRUE(PostGameScore("Fay", PictureGame(10, "")));
    ASSERT_TRUE(PostGameScore("Gus", PictureGame(20, "")));
    // With no id there is nothing to find the row by, so nothing is remembered although both rows
    // were added.
    EXPECT_EQ(g_LastPostedGame.m_pEntry, nullptr);
    EXPECT_EQ(Local().GetCount(), 6);

    // A name the table refuses, and a game of no points, are posted (true)
    // but leave no row to point at.
    ASSERT_TRUE(PostGameScore("0x", PictureGame(900, "{g5}")));
    EXPECT_EQ(g_LastPostedGame.m_pEntry, nullptr);
    // The index is reset along with the pointer, so no earlier game's row stays marked as the last
    // posted.
    EXPECT_EQ(Local().GetLastPosted(), -1);
    ASSERT_TRUE(PostGameScore("Hal", PictureGame(0, "{g6}")));
    EXPECT_EQ(Local().FindGame("{g6}"), -1) << "no high score";
    EXPECT_EQ(Local().GetLastPosted(), -1);
    EXPECT_EQ(Local().GetCount(), 6);
}

TEST_F(PostScore, APostedGameReachesBothWorldBoardsWithItsRanks)
{
    ASSERT_TRUE(PostGameScore("Ann", PictureGame(300, "{g1}")));
    // The put has to run to its end first: its answer brings the ranks, and the boards fetched
    // below hold the row only once the server has it.
    ASSERT_TRUE(Local().BeginPutEntriesToServer());
    ASSERT_EQ(RunToEnd(Local()), SCORES_DONE);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nDaily, 1);
    EXPECT_EQ(g_LastPostedGame.m_Ranks.m_nAllTime, 1);
    for (int table : {SCORE_TABLE_DAILY, SCORE_TABLE_ALLTIME}) {
        CHighScoreMgr& board = g_aHighScoreTables[table];
        ASSERT_TRUE(board.BeginGetEntriesFromServer());
        ASSERT_EQ(RunToEnd(board), SCORES_DONE);
        ASSERT_EQ(board.GetCount(), 1);
        EXPECT_STREQ(board.GetEntry(0).name, "Ann");
    }
}

TEST_F(PostScore, ARaceTravelsWithTheRacingGetAndComesBackRanked)
{
    // The '&' in the name and the '=' in the install id below would break the form's fields if
    // they were sent unescaped; they are expected as \046 and \075.
    std::vector<uint8_t> image = RecordedImage("Ed&Flo", 300);
    SFinishedGame race;
    race.m_nMode = GM_RACING;
    race.m_sGameGuid = "{race}";
    race.m_sInstallGuid = "{in=st}";
    race.m_nProgramStart = 11;
    race.m_nGameStart = 22;
    race.m_nPlaced = 1;
    // The race holds only a pointer and a size, so the image must stay alive and unresized while
    // it is posted.
    race.m_pRecordedGame = image.data();
    race.m_nRecordedGameSize = image.size();
    ASSERT_TRUE(PostGameScore("", race)) << "a race takes its name from its recording";
    ASSERT_TRUE(g_RaceResult.m_bWaiting);
    ASSERT_GT(g_RaceResult.m_nLength, 0);
    EXPECT_EQ(Local().GetCount(), 0);

    // No separate put is made: the waiting race goes out with this get, and one request both adds
    // it and asks for rows 1 to 20.
    ASSERT_TRUE(g_RacingScoreTable.BeginGetEntriesFromServer());
    ASSERT_EQ(RunToEnd(g_RacingScoreTable), SCORES_DONE);
    auto received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_RACING));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_eScheme, EWireScheme::SimpBin);
    const std::string& body = received[0].m_Plain;
    // The 6 is the length of "&data=", so the text part ends exactly where the image begins. The
    // image holds NULs and is compared by length, not as a C string.
    std::string text = body.substr(0, body.find("&data=") + 6);
    // The text is checked in two pieces around gameend, whose value the test does not set and so
    // cannot foretell.
    EXPECT_EQ(text.substr(0, text.find("&gameend=")),
              "action=addscores&version=v1.1&region=eu\\046west&language=english&start=1&end=20&gameguid={race}"
              "&installguid={in\\075st}&programstart=11&gamestart=22");
    EXPECT_EQ(text.substr(text.find("&demo=")),
              "&demo=false&fileversion=1102&numlevels=3&lowlpm=40&highlpm=90&averagelpm=65&lowtime=30000"
              "&hightime=61000&averagetime=45000&name=Ed\\046Flo&gametime=6604705263&placed=1&channelid=ch9&data=");
    EXPECT_EQ(body.substr(text.size()), std::string(image.begin(), image.end())) << "the image goes unchanged";

    EXPECT_EQ(g_RaceResult.m_nRank, 1);
    EXPECT_EQ(g_RaceResult.m_nDailyRank, 1);
    EXPECT_FALSE(g_RaceResult.m_bWaiting) << "delivered once";
    ASSERT_EQ(g_RacingScoreTable.GetCount(), 1);
    const CRacingScoreEntry& row = g_RacingScoreTable.GetEntry(0);
    EXPECT_STREQ(row.name, "Ed&Flo");
    EXPECT_EQ(row.num1st, 1);
    EXPECT_EQ(row.averagetime, 45000);
    EXPECT_STREQ(row.dailyname, "Ed&Flo");

    ASSERT_TRUE(g_RacingScoreTable.BeginGetEntriesFromServer());
    ASSERT_EQ(RunToEnd(g_RacingScoreTable), SCORES_DONE);
    // Delivery cleared the waiting flag, so the second get carries no race. The game count of 1 on
    // the server's board confirms that the race was not added twice.
    received = m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_RACING));
    EXPECT_EQ(FormField(received.back().m_Fields, "action"), "getscores") << "the next get only asks";
    EXPECT_EQ(m_Server.RacingBoard().front().m_nGames, 1);
}

TEST_F(PostScore, ARaceTooLargeForTheBodyIsDroppedButStillWaits)
{
    // The size is that of the whole recording with its 80-byte header, which is why 80 is taken
    // off before the image is built. A body counts as prepared when its length is above 0.
    struct Case { size_t bodySize; bool prepared; bool waiting; };
    // The text fields share the body with the recording, so the recording alone must stay well
    // below the body's size: 65300 bytes are already too many, 64000 still fit.
    const Case cases[] = {
        {65536, false, true}, {65300, false, true}, {64000, true, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = RecordedImage("Ed", c.bodySize - 80);
        SFinishedGame race;
        race.m_nMode = GM_RACING;
        race.m_pRecordedGame = image.data();
        race.m_nRecordedGameSize = image.size();
        ASSERT_TRUE(PostGameScore("", race));
        EXPECT_EQ(g_RaceResult.m_nLength > 0, c.prepared) << c.bodySize;
        EXPECT_LT(g_RaceResult.m_nLength, SRaceResult::kBodySize);
        EXPECT_EQ(g_RaceResult.m_bWaiting, c.waiting);
    }
    // The last case left the flag set, so finding it false here shows that a post without a
    // recording clears it.
    SFinishedGame none;
    none.m_nMode = GM_RACING;
    ASSERT_TRUE(PostGameScore("", none));
    EXPECT_FALSE(g_RaceResult.m_bWaiting) << "no recording, nothing prepared";
}

TEST_F(PostScore, AFailedRacingGetKeepsTheRaceForTheNextOne)
{
    std::vector<uint8_t> image = RecordedImage("Ed", 10);
    SFinishedGame race;
    race.m_nMode = GM_RACING;
    race.m_pRecordedGame = image.data();
    race.m_nRecordedGameSize = image.size();
    ASSERT_TRUE(PostGameScore("", race));
    // The server answers with an error page, so the get fails after the race was posted. The race
    // is not posted again below: the second get succeeds only with what was kept from the first.
    m_Server.Http().SetFault({EServerFault::ErrorPage, 0, 0});
    ASSERT_TRUE(g_RacingScoreTable.BeginGetEntriesFromServer());
    EXPECT_EQ(RunToEnd(g_RacingScoreTable), SCORES_FAILED);
    EXPECT_EQ(g_RacingScoreTable.GetCount(), 0);
    EXPECT_TRUE(g_RaceResult.m_bWaiting);
    m_Server.Http().SetFault({});
    ASSERT_TRUE(g_RacingScoreTable.BeginGetEntriesFromServer());
    EXPECT_EQ(RunToEnd(g_RacingScoreTable), SCORES_DONE);
    EXPECT_FALSE(g_RaceResult.m_bWaiting);
    EXPECT_EQ(g_RacingScoreTable.GetCount(), 1);
}

TEST(RacingRows, RowsThatBreakTheRulesAreRefusedAndTheOthersTakenAsTheyCome)
{
    // A valid daily part with rank 1 and 2 games, the values expected below wherever the daily
    // part is kept.
    const std::string daily = "&dailyname[1]=Flo&dailyrank[1]=1&dailygamesplayed[1]=2";
    // The two flags differ because faults weigh differently: a missing name, a name beginning with
    // '0' or a negative figure in the main part refuses the whole row, while a negative figure in
    // the daily part costs only that part.
    struct Case { std::string answer; bool taken; bool dailyKept; };
    const Case cases[] = {
        {"name[1]=Ed&rank[1]=1&num1st[1]=2" + daily, true, true},
        {"name[1]=Ed&rank[1]=0" + daily, true, true},
        {"name[1]=Ed&num1st[1]=2" + daily, true, true},  // no rank: ranked 0
        {"name[1]=Ed&rank[1]=-1" + daily, false, false},
        {"name[1]=Ed&rank[1]=1&num2nd[1]=-1", false, false},
        {"name[1]=0Ed&rank[1]=1", false, false},
        {"rank[1]=1" + daily, false, false},
        {"name[1]=" + std::string(32, 'E') + "&rank[1]=1", true, false},  // the name cut to 31
        {"name[1]=Ed&rank[1]=1&dailyname[1]=Flo&dailyrank[1]=-4", true, false},
        {"name[1]=Ed&rank[1]=1&dailyname[1]=Flo&dailyrank[1]=1&dailynum4th[1]=-1", true, false},
    };
    for (const Case& c : cases) {
        // A fresh row for each case, so nothing kept from an earlier answer can hide a field that
        // was not filled.
        CRacingScoreEntry row;
        EXPECT_EQ(ReadRacingRow(CFormAnswer(c.answer.c_str()), 1, &row), c.taken) << c.answer;
        if (c.taken) {
            // The 8 skips "name[1]=", and the name runs up to the first '&'. For the 32 letters E
            // the '&' stands at 40, which gives 32, and the minimum cuts that to 31.
            EXPECT_EQ(row.name, c.answer.substr(8, std::min<size_t>(c.answer.find('&') - 8, 31))) << c.answer;
            EXPECT_EQ(row.dailyname[0] != '\0', c.dailyKept) << c.answer;
            // A dropped daily part must leave its figures at 0, even where the answer gave a valid
            // one, such as the rank 1 beside the negative dailynum4th.
            EXPECT_EQ(row.dailyrank, c.dailyKept ? 1 : 0);
            EXPECT_EQ(row.dailygamesplayed, c.dailyKept ? 2 : 0);
        }
    }
}

}  // namespace
