// The 24 built-in racing recordings read from the packed archive: recording
// 1 has its known figures, and every recording holds five finished racing
// rounds of dictionary words spelled from their own letters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/play/RecordGame.h"
#include "game/play/WordLists.h"
#include "libs/core/ByteOrder.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "tests/game/play/Spells.h"

namespace {
// Checks recordings at two levels: the raw bytes of one image against known header figures, and
// the rounds that CRecordGame parses from each recording against the rules of play. The archive
// and the dictionary are loaded once for the whole suite and shared through static members. The
// archive has to be open before the dictionary item or a recording can be read, and it stays open
// until the suite ends.
class LocalRecordingsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
        std::vector<uint8_t> item;
        ASSERT_TRUE(g_RezFileReader.ReadFile(kDictionaryItem, &item));
        // Init has to come before Deserialize, which fills the tree from the item's bytes; a
        // result of 0 or less counts as a failed load and stops the suite's setup.
        ASSERT_TRUE(s_Dictionary.Init(nullptr, nullptr, true, false, true));
        ASSERT_GT(s_Dictionary.Deserialize(reinterpret_cast<const char*>(item.data()), item.size()), 0);
    }
    static void TearDownTestSuite()
    {
        s_Dictionary.Term();
        g_RezMgr.Close();
    }
    // A failed read is reported here but still returns the vector, so the caller has to check the
    // size before it reads at fixed offsets.
    static std::vector<uint8_t> Image(int number)
    {
        std::vector<uint8_t> data;
        EXPECT_TRUE(g_RezFileReader.ReadFile(("Records\\Local" + std::to_string(number) + ".rec").c_str(), &data));
        return data;
    }
    static CWordTree s_Dictionary;
};
CWordTree LocalRecordingsTest::s_Dictionary;
}  // namespace

TEST_F(LocalRecordingsTest, FirstRecordingHasItsKnownFigures)
{
    const std::vector<uint8_t> image = Image(1);
    // Guards the raw reads below: the furthest one takes 32 bytes from the start of the body,
    // which ends 8 bytes inside this bound.
    ASSERT_GE(image.size(), CRecordGame::kHeaderSize + 40);
    EXPECT_EQ(ReadLe32(image.data()), 1102u);
    EXPECT_EQ(ReadLe32(image.data() + 4), 5u);
    EXPECT_EQ(ReadLe32(image.data() + 16), 63u);     // average letters per minute
    EXPECT_EQ(ReadLe32(image.data() + 28), 78803u);  // average round time
    // All 32 bytes are compared, so whatever follows the name's terminator has to match as well.
    EXPECT_EQ(std::memcmp(image.data() + 40, image.data() + CRecordGame::kHeaderSize, 32), 0)
        << "the same name in header and body";

    // Held on the heap, which keeps the whole record with its rounds and entries off the test's
    // stack.
    auto record = std::make_unique<CRecordGame>();
    ASSERT_TRUE(record->LoadFromResource("Local1"));
    ASSERT_EQ(record->GetRoundCount(), 5);
    const int words[] = {17, 15, 16, 18, 13};
    uint64_t lpm = 0, time = 0;
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(record->GetRound(r)->m_nEntries, words[r]) << "round " << r + 1;
        lpm += record->GetRound(r)->m_nLpm;
        time += record->GetRound(r)->m_nTime;
    }
    // Whole-number division drops the fraction, and the results have to equal the header's
    // averages at offsets 16 and 28 read above.
    EXPECT_EQ(lpm / 5, 63u);
    EXPECT_EQ(time / 5, 78803u);
}

TEST_F(LocalRecordingsTest, EveryRecordingPlaysFiveFinishedRacingRounds)
{
    std::set<std::string> names;
    for (int number = 1; number <= 24; ++number) {
        SCOPED_TRACE(testing::Message() << "Local" << number);
        auto record = std::make_unique<CRecordGame>();
        ASSERT_TRUE(record->LoadFromResource(("Local" + std::to_string(number)).c_str()));
        const std::string name = record->GetPlayerName();
        EXPECT_FALSE(name.empty());
        // At most 31 characters, which leaves room for the terminator in the 32-byte name.
        EXPECT_LE(name.size(), 31u);
        EXPECT_TRUE(names.insert(name).second) << "names differ: " << name;
        ASSERT_EQ(record->GetRoundCount(), 5);
        for (int r = 0; r < 5; ++r) {
            const CRecordRound& round = *record->GetRound(r);
            const std::string letters = round.m_szLetters;
            EXPECT_EQ(letters.size(), 8u);
            EXPECT_EQ(round.m_nColumns, 6);
            EXPECT_EQ(round.m_nRows, 6);
            EXPECT_EQ(round.m_nMeterMax, 250);
            // Counts the pieces won by the round's words; the 6 by 6 picture needs 36.
            int pieces = 0;
            DWORD previous = 0;
            std::set<std::string> played;
            for (int e = 0; e < round.m_nEntries; ++e) {
                const CRecordEntry& entry = round.m_Entries[e];
                const std::string word = entry.m_szWord;
                EXPECT_TRUE(s_Dictionary.IsWord(word.c_str())) << word;
                EXPECT_TRUE(Spells(letters, word)) << word << " from " << letters;
                EXPECT_TRUE(played.insert(word).second) << "played twice: " << word;
                // Equal times are allowed, so two words may share a time stamp, but the entries
                // may not run backwards.
                EXPECT_GE(entry.m_nTime, previous);
                previous = entry.m_nTime;
                pieces += static_cast<int>(entry.m_nPieces);
            }
            EXPECT_GE(pieces, 36) << "the round ends with its picture complete";
            // Taking off the last word's pieces gives the count before it. With 34 pieces and a
            // last word worth 4, the total of 38 passes the check above and 34 passes this one; a
            // total of 36 already reached earlier would fail.
            EXPECT_LT(pieces - static_cast<int>(round.m_Entries[round.m_nEntries - 1].m_nPieces), 36)
                << "and not before its last word";
            // Strictly later than the last word, which previous holds after the loop.
            EXPECT_GT(round.m_nTime, previous);
        }
    }
}
