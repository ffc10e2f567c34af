// The local table's own rules, as tables of cases: which rows it takes,
// their order, who gives way when it is full (and that a game it would
// refuse costs no row), and its copy in the settings
// file, read back whole or refused row by row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/HighScoreMgr.h"
#include "libs/net/ZubLeaderBoard.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Profile.h"
#include "tests/game/screens/ScoreTestUtil.h"
#include "tests/support/ScratchDir.h"

namespace {

// Each test gets an empty table of 25 rows and the path of a settings file that does not exist
// yet. Rows go in through AddEntry, which keeps them sorted, and the tests read them back by
// position or by game id; the file tests pass them through Save and Load.
class ScoreTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Table.Init(&m_Queue, SScoreServerSettings(), "tavelore", 25));
        m_sIni = (TestScratchDir() / "scores.ini").string();
        // A file left by an earlier run would bring its rows into Load. Removing a file that is
        // not there is no error.
        std::filesystem::remove(m_sIni);
    }
    std::vector<std::string> Names(const CHighScoreMgr& table)
    {
        std::vector<std::string> names;
        for (int i = 0; i < table.GetCount(); ++i)
            names.push_back(table.GetEntry(i).name);
        return names;
    }
    void Fill(int count, int lowestScore)
    {
        // Scores fall by one per row, so row i is named p followed by i: Fill(25, 100) gives p0 a
        // score of 124 and p24 a score of 100. A failed ASSERT leaves only this helper, not the
        // test that called it.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_Table.AddEntry(MakeRow(("p" + std::to_string(i)).c_str(), lowestScore + count - 1 - i)));
    }

    CZubServerPost m_Queue;  // never started: nothing here goes to a server
    CHighScoreMgr m_Table;
    std::string m_sIni;
};

TEST_F(ScoreTable, SortsStablyOnScoreThenLevel)
{
    struct Row { const char* name; int score, level; };
    struct Case { std::vector<Row> rows; std::vector<std::string> order; };
    // Level decides only between equal scores: in the last case d comes first with 1 point at
    // level 0, then c with level 10, then a and b in the order they were added.
    const Case cases[] = {
        {{{"a", 5, 1}, {"b", 7, 1}}, {"b", "a"}},
        {{{"a", 5, 1}, {"b", 5, 3}, {"c", 5, 2}}, {"b", "c", "a"}},
        // Equal in both keys: the earlier stays first, also past a swap that
        // an exchange sort would make.
        {{{"a", 5, 1}, {"b", 5, 1}, {"c", 7, 1}}, {"c", "a", "b"}},
        {{{"a", 0, 9}, {"b", 0, 9}, {"c", 0, 10}, {"d", 1, 0}}, {"d", "c", "a", "b"}},
    };
    for (const Case& c : cases) {
        m_Table.Clear();
        for (const Row& r : c.rows)
            ASSERT_TRUE(m_Table.AddEntry(MakeRow(r.name, r.score, r.level)));
        EXPECT_EQ(Names(m_Table), c.order);
    }
}

TEST_F(ScoreTable, TakesOnlyRowsThatMeetItsRules)
{
    struct Case { const char* name; int score; bool taken; };
    // A score of 0 is taken here, although Save will not store such a row. A 0 is refused at the
    // start of a name but not further on, as O0 shows.
    const Case cases[] = {
        {"Ann", 10, true}, {"Ann", 0, true}, {"", 10, false}, {"0wen", 10, false},
        {"O0", 10, true},  {"Bob", -1, false},
        {"A name far longer than the thirty-one characters", 3, true},
    };
    for (const Case& c : cases) {
        m_Table.Clear();
        EXPECT_EQ(m_Table.AddEntry(MakeRow(c.name, c.score)), c.taken) << c.name;
    }
    // The loop clears before each case and not after, so the last case's row is still there. The
    // text kept is 31 characters long.
    EXPECT_STREQ(m_Table.GetEntry(0).name, "A name far longer than the thir") << "cut to its field";
    m_Table.Clear();
    Fill(25, 100);
    // AddEntry does not push out a lower row even for a far better score; making space is the job
    // of MakeRoom, which has to be called first.
    EXPECT_FALSE(m_Table.AddEntry(MakeRow("Late", 1000))) << "a full table takes no more";
    // With 25 rows the last valid index is 24, so an index equal to the count is refused.
    EXPECT_FALSE(m_Table.SwapEntries(0, 25));
    EXPECT_TRUE(m_Table.SwapEntries(0, 24));
}

TEST_F(ScoreTable, AFullTableDropsItsMostPostedLowRowOrElseItsLowestForABetterGame)
{
    // The row is a position from 0, so the 21st row is 20.
    struct Posts { int row, daily, alltime; };
    struct Case {
        const char* what;
        std::vector<Posts> posts;
        const char* name;
        int score, level;
        const char* dropped;  // null: the table stays as it was
    };
    // Rows p0 to p24 score 124 down to 100, all at level 1.
    const Case cases[] = {
        {"the most posted of the rows from the 21st on goes, whatever the new score",
         {{21, 1, 0}, {22, 1, 2}, {23, 3, 0}, {5, 3, 3}}, "new", 1, 1, "p22"},
        {"a posted 21st row goes before the unposted ones below it", {{20, 0, 1}}, "new", 0, 1, "p20"},
        {"none of them posted: the lowest gives way to a better game", {{5, 3, 3}}, "new", 101, 1, "p24"},
        {"... or to the same score at a higher level", {}, "new", 100, 2, "p24"},
        {"... but not to a game it equals", {}, "new", 100, 1, nullptr},
        {"... nor to a worse one", {{19, 2, 2}}, "new", 99, 20, nullptr},
        {"a name the table refuses costs no row", {{24, 1, 1}}, "0wen", 5000, 1, nullptr},
        {"nor does a negative score", {{24, 1, 1}}, "new", -1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Table.Clear();
        Fill(25, 100);
        for (const Posts& p : c.posts) {
            // The counters can be set in place because they are not sort keys; changing score or
            // level this way would leave the table out of order.
            m_Table.GetEntry(p.row).successfulpostsdaily = p.daily;
            m_Table.GetEntry(p.row).successfulpostsalltime = p.alltime;
        }
        const std::vector<std::string> before = Names(m_Table);
        const CHighScoreEntry game = MakeRow(c.name, c.score, c.level);
        // MakeRoom judges the new game before it drops anything, so a name that AddEntry would
        // refuse costs nothing even with 5000 points and a posted p24 ready to go. In the first
        // case p5 has the most posts but lies above the 21st row; p22 and p23 both have 3 posts in
        // all, and p22 goes.
        const bool room = m_Table.MakeRoom(game);
        EXPECT_EQ(room, c.dropped != nullptr);
        if (!c.dropped) {
            EXPECT_EQ(Names(m_Table), before);
        }
        // Past this point the dropped name is put into a string, which must not be done with a
        // null pointer.
        if (!room || !c.dropped)
            continue;
        ASSERT_TRUE(m_Table.AddEntry(game)) << "the game goes in";
        // A count of 25 after the add shows that exactly one row was given up.
        EXPECT_EQ(m_Table.GetCount(), 25);
        EXPECT_EQ(m_Table.FindGame((std::string("{") + c.dropped + "}").c_str()), -1);
    }
    m_Table.Clear();
    Fill(10, 1);
    // The new game scores 0, below the lowest row's 1, so being better than the lowest row is
    // asked only of a full table.
    EXPECT_TRUE(m_Table.MakeRoom(MakeRow("any", 0))) << "room to spare drops nothing";
    EXPECT_EQ(m_Table.GetCount(), 10);
}

TEST_F(ScoreTable, RoundTripsThroughTheSettingsFile)
{
    // The ampersand, equals sign and brackets also build the stored form, as in name[1]=..., so
    // they have to be escaped to come back as text. The last byte lies outside ASCII.
    CHighScoreEntry odd = MakeRow("A&b=[c]\\d \xe9", 300, 7, 30.0, 4, 2, "{g&1}");
    odd.demo = true;
    ASSERT_TRUE(m_Table.AddEntry(odd));
    ASSERT_TRUE(m_Table.AddEntry(MakeRow("Bea", 200, 3, 2.0, 1, 0)));
    ASSERT_TRUE(m_Table.AddEntry(MakeRow("Nil", 0)));
    // A key in another section is written before Save, to show later that saving leaves it alone.
    WritePrivateProfileStringA("Misc", "NumRuns", "4", m_sIni.c_str());
    // Save answers 3 although only two rows can be read back, so its result must not be taken for
    // the number of rows stored.
    EXPECT_EQ(m_Table.Save(m_sIni.c_str()), 3);

    // A second table with the same board name reads the copy, since that name is the key the rows
    // are stored under.
    CHighScoreMgr loaded;
    ASSERT_TRUE(loaded.Init(&m_Queue, SScoreServerSettings(), "tavelore", 25));
    ASSERT_EQ(loaded.Load(m_sIni.c_str()), 2) << "a row of score 0 is not stored";
    // The row with score 0 sorts last, so the first two positions match in both tables.
    for (int i = 0; i < 2; ++i) {
        const CHighScoreEntry& a = m_Table.GetEntry(i);
        const CHighScoreEntry& b = loaded.GetEntry(i);
        EXPECT_STREQ(a.name, b.name);
        EXPECT_STREQ(a.gameguid, b.gameguid);
        EXPECT_STREQ(a.installguid, b.installguid);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.level, b.level);
        // The comparison is exact, so the stored text has to carry enough digits to give back the
        // same number.
        EXPECT_EQ(a.averagewordlength, b.averagewordlength);
        EXPECT_EQ(a.progstart, b.progstart);
        EXPECT_EQ(a.gamestart, b.gamestart);
        EXPECT_EQ(a.gameend, b.gameend);
        EXPECT_EQ(a.demo, b.demo);
        EXPECT_EQ(a.successfulpostsdaily, b.successfulpostsdaily);
        EXPECT_EQ(a.successfulpostsalltime, b.successfulpostsalltime);
        // Details are not part of the stored copy, so they come back empty.
        EXPECT_TRUE(b.details.empty());
    }
    EXPECT_EQ(GetPrivateProfileIntA("Misc", "NumRuns", 0, m_sIni.c_str()), 4u) << "the rest of the file is kept";

    // The values are an empty one, plain row fields without the wrapper, and a wrapper around
    // unusable data. The table still holds two rows before the first of them, so a count of 0 also
    // shows that a Load which takes nothing clears what was there.
    for (const char* damaged : {"", "name[1]=Hand&score[1]=99999", "action=decrypt&type=zubenc1&key=0&data=zz"}) {
        WritePrivateProfileStringA("Scores", "tavelore", damaged, m_sIni.c_str());
        EXPECT_EQ(loaded.Load(m_sIni.c_str()), 0) << damaged;
        EXPECT_EQ(loaded.GetCount(), 0);
    }
}

TEST_F(ScoreTable, RefusesStoredRowsThatBreakTheRulesAndCutsLongTexts)
{
    struct Case { std::string field, value; bool kept; };
    const Case cases[] = {
        {"name", "Eve", true},
        {"name", "0Eve", false},
        {"name", "a name that is longer than its field", true},
        {"gameguid", std::string(64, 'g'), true},
        {"score", "-5", false},
        {"score", "0", false},  // the table holds no row its own Save would drop
        {"level", "-1", false},
        {"gameend", "-1", false},
        {"successfulpostsdaily", "-2", false},
        {"successfulpostsalltime", "99999999999", true},  // clamped, still a count
    };
    for (const Case& c : cases) {
        // A hand-made copy in the form the game writes, one field changed.
        CZubLeaderBoard writer;
        // Nothing is sent from this writer, so the host, path and remaining arguments only have to
        // satisfy Init.
        ASSERT_TRUE(writer.Init(&m_Queue, "h", "/p", "tl", "v1.1", nullptr, nullptr, 0, nullptr, nullptr));
        // The first row is sound in every case and scores more than the second one's usual 40, so
        // it shows that a refused row does not take its neighbours with it.
        writer.AddParam(1, "name", "Eve");
        writer.AddParamInt(1, "score", 50);
        std::vector<std::pair<std::string, std::string>> second = {{"name", "Kit"}, {"score", "40"}, {c.field, c.value}};
        // The changed field is at index 2, and the usual field of the same name is left out so
        // that it is not written twice. For name=0Eve the row gets score 40 and then the new name;
        // for level=-1 all three fields are written. Values go in as text, so an oversized number
        // reaches Load unaltered.
        for (size_t i = 0; i < second.size(); ++i)
            if (i == 2 || second[i].first != c.field)
                writer.AddParam(2, second[i].first.c_str(), second[i].second.c_str());
        // The first argument is the key that Load looks up, so it has to be the table's board name
        // and not the one given to the writer.
        ASSERT_TRUE(writer.SaveOffline("tavelore", m_sIni.c_str(), "Scores"));
        // The table is not cleared between cases; the count holds because Load replaces the rows
        // instead of adding to them.
        EXPECT_EQ(m_Table.Load(m_sIni.c_str()), c.kept ? 2 : 1) << c.field << "=" << c.value;
        EXPECT_STREQ(m_Table.GetEntry(0).name, "Eve");
        if (c.kept && c.field == "name") {
            // A short name such as Eve passes through substr whole. The long one is cut after 31
            // characters, which leaves a space at its end, and that space has to be kept.
            EXPECT_EQ(m_Table.GetEntry(1).name, c.value.substr(0, CHighScoreEntry::kNameSize - 1));
        }
        if (c.kept && c.field == "gameguid") {
            EXPECT_EQ(m_Table.GetEntry(1).gameguid, c.value.substr(0, CHighScoreEntry::kGuidSize - 1));
        }
    }
}

}  // namespace
