// Clock, lists, random ranges, the shuffle bag and the text helpers.
#include "libs/core/DList.h"
#include "libs/core/Random.h"
#include "libs/core/RandomRange.h"
#include "libs/core/ShuffleBag.h"
#include "libs/core/StringList.h"
#include "libs/core/StringMatch.h"
#include "libs/core/SystemTime.h"
#include "libs/core/Ticker.h"
#include "platform/win32/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <set>
#include <stdexcept>

// Covers the time functions, the waits, the lists, the random helpers and the text helpers, with
// objects that each test makes for itself. The wait tests replace the process-wide clock by one
// that moves a millisecond at each read, so a busy wait ends without real time passing, and they
// uninstall it before it goes out of scope. The range test seeds the game's generator to get a
// known first value.
TEST(SystemTime, CountsFrom1601InHundredsOfNanoseconds)
{
    // The seconds from 1601 to 1970: 134774 days of 86400 seconds.
    const uint64_t kSecondsTo1970 = 11644473600ull;
    int64_t unixNow = static_cast<int64_t>(GetTimeSeconds() - kSecondsTo1970);
    // Two seconds of slack, because the two clocks are read one after the other.
    EXPECT_LE(std::llabs(unixNow - static_cast<int64_t>(std::time(nullptr))), 2);
    EXPECT_NEAR(static_cast<double>(GetTimeMs() / 1000), static_cast<double>(GetTimeSeconds()), 2.0);
}

TEST(SystemTime, DelayWaitsPastTheEndAndSkipsAWrappingWait)
{
    CManualClock clock;
    clock.SetStepPerRead(1);
    SetClock(&clock);
    clock.Set(1000);
    DelayMs(10);
    // Strictly greater: a wait of 10 from 1000 is over only once the clock has passed 1010.
    EXPECT_GT(timeGetTime(), 1010u);

    clock.Set(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 100 wraps round to 0x54, an end that already seems to lie in the past.
    DelayMs(100);
    EXPECT_LT(timeGetTime(), 0xFFFFFFF8u) << "a wait past the wrap of the clock returns at once";
    SetClock(nullptr);
}

namespace {
// A clock that moves one millisecond a read and gives up (throws) after a
// second's worth of reads, so that a wait that never ends fails the test.
class CRunawayClock : public CManualClock {
public:
    DWORD NowMs() override
    {
        if (++m_nReads > 1000)
            throw std::runtime_error("the wait does not end");
        return CManualClock::NowMs();
    }

private:
    // Counts for one clock object, so each round of the loop below starts with a full allowance.
    int m_nReads = 0;
};
}  // namespace

TEST(SystemTime, AWaitEndingOnTheClocksLastValueReturnsAtOnce)
{
    // Both waits, of 15 ms and of 1 ms, end exactly on 0xFFFFFFFF. That sum does not wrap, but no
    // 32-bit time is greater, so a loop waiting to get past it would never stop.
    for (DWORD start : {0xFFFFFFF0u, 0xFFFFFFFEu}) {
        CRunawayClock clock;
        clock.SetStepPerRead(1);
        clock.Set(start);
        IClock* old = SetClock(&clock);
        EXPECT_NO_THROW(DelayMs(0xFFFFFFFFu - start)) << start;
        EXPECT_NO_THROW(CTicker::Delay(0xFFFFFFFFu - start)) << "the ticker waits the same way";
        SetClock(old);
    }
}

TEST(DList, LinksHeadTailAndMiddle)
{
    DList list;
    // The nodes live on the stack: the list only links them and does not own them.
    DListNode a, b, c;
    list.AddTail(&a);
    list.AddHead(&b);          // b a
    list.InsertAfter(&a, &c);  // b a c
    EXPECT_EQ(list.m_pHead, &b);
    EXPECT_EQ(list.m_pTail, &c);
    EXPECT_EQ(a.m_pNext, &c);
    EXPECT_EQ(c.m_pPrev, &a);
    // Unlink gives back b, the node in front of the removed one here.
    EXPECT_EQ(list.Unlink(&a), &b);
    EXPECT_EQ(b.m_pNext, &c);
    EXPECT_EQ(c.m_pPrev, &b);
    list.Remove(&b);
    list.Remove(&c);
    EXPECT_EQ(list.m_pHead, nullptr);
    EXPECT_EQ(list.m_pTail, nullptr);
    // Inserting after null into the empty list makes a both head and tail.
    list.InsertAfter(nullptr, &a);
    EXPECT_EQ(list.m_pHead, &a);
    EXPECT_EQ(list.m_pTail, &a);
}

TEST(StringList, KeepsCopiesNewestFirstAndFindsWithoutCase)
{
    StringList list;
    // A writable array, so that changing it after Add shows whether the list kept its own copy.
    char word[] = "apple";
    EXPECT_TRUE(list.Add(word));
    word[0] = 'X';
    EXPECT_TRUE(list.Add("Pear"));
    ASSERT_NE(list.Find("APPLE"), nullptr);
    EXPECT_EQ(list.Find("APPLE")->m_sText, "apple");
    EXPECT_EQ(static_cast<StringListNode*>(list.m_pHead)->m_sText, "Pear");
    EXPECT_EQ(list.Find("plum"), nullptr);
}

TEST(RandomRange, StaysInRangeIncludingTheFullAndEmptyRanges)
{
    GameSrand(1);
    EXPECT_EQ(RandomRange(0, 99), 41) << "the game's generator, first value 41";
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomRange(5, 5), 5);
        // This range holds 2^32 values, one more than a 32-bit count can express. The test accepts
        // nothing but the two ends for it.
        int full = RandomRange(INT_MIN, INT_MAX);
        EXPECT_TRUE(full == INT_MIN || full == INT_MAX);
        EXPECT_EQ(RandomRange(0, -1), 0) << "an empty range gives its low bound";
        EXPECT_EQ(RandomRange(10, 3), 10);
        int value = RandomRange(-3, 3);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 3);
        EXPECT_FALSE(RandomChance(0));
        EXPECT_TRUE(RandomChance(100));
    }
    // A sum that overflowed at the top of the range would turn negative and fail the check.
    int wide = RandomRange(INT_MAX - 5, INT_MAX);
    EXPECT_GE(wide, INT_MAX - 5);
}

TEST(ShuffleBag, DrawsEachValueOnceThenFallsBackOrRefills)
{
    CShuffleBag bag;
    // 4096 values is the largest bag accepted.
    EXPECT_TRUE(bag.Init(1, 4096));
    EXPECT_FALSE(bag.Init(0, 4096)) << "4097 values";
    EXPECT_FALSE(bag.Init(3, 2)) << "no values";
    ASSERT_TRUE(bag.Init(7, 9));
    std::set<int> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.insert(bag.Draw(-1, false));
    EXPECT_EQ(drawn, (std::set<int>{7, 8, 9}));
    // The first argument is what an empty bag returns when it may not refill.
    EXPECT_EQ(bag.Draw(-1, false), -1);
    int fresh = bag.Draw(-1, true);
    EXPECT_GE(fresh, 7);
    EXPECT_LE(fresh, 9);
    drawn = {fresh};
    drawn.insert(bag.Draw(-1, false));
    drawn.insert(bag.Draw(-1, false));
    EXPECT_EQ(drawn.size(), 3u) << "the refilled bag again gives each value once";
}

TEST(WildcardMatch, MatchesStarsAndQuestionMarks)
{
    // In the first row the star takes "XX" and the question mark "C". "A*A*A" needs three A's, so
    // "AXA" fails. A star may stand for nothing, a question mark may not, and case counts.
    const struct { const char* pattern; const char* text; bool match; } cases[] = {
        {"A*B?", "AXXBC", true}, {"A*B", "AB", true}, {"*", "", true}, {"?", "", false},
        {"*.ZUF", "LANG-ENGLISH.ZUF", true}, {"*.ZUF", "LANG.ZWT", false}, {"A*A*A", "AAXA", true},
        {"A*A*A", "AXA", false}, {"abc", "ABC", false}, {"a**", "a", true}, {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " on " << c.text;
}

TEST(CompareTrimmed, IgnoresBlanksAroundAndOptionallyCase)
{
    EXPECT_EQ(CompareTrimmed(" abc ", "ABC", true), 0);
    EXPECT_NE(CompareTrimmed(" abc ", "ABC", false), 0);
    // A null text compares as equal, whatever the other one holds.
    EXPECT_EQ(CompareTrimmed(nullptr, "x", true), 0);
    EXPECT_EQ(CompareTrimmed("\tval\r\n", "val", false), 0);
    EXPECT_LT(CompareTrimmed("ab", "abc", false), 0);
    EXPECT_GT(CompareTrimmed("abd", " abc", false), 0);
    // If the two bytes above 0x7F were trimmed as blanks, the texts would come out equal.
    EXPECT_NE(CompareTrimmed("caf\xC3\xA9", "caf", false), 0) << "UTF-8 letters are not blanks";
}

TEST(TrimCopy, TrimsAndCutsToTheBuffer)
{
    // Room for five characters and the NUL, so "hello world" is cut to "hello" once the blanks in
    // front are gone.
    char out[6];
    TrimCopy("  hello world ", 14, out, sizeof(out));
    EXPECT_STREQ(out, "hello");
    // The length of 3 ends the text before its last blank; the text is bounded by the count, not
    // by its NUL.
    TrimCopy(" ab ", 3, out, sizeof(out));
    EXPECT_STREQ(out, "ab");
    // A buffer of one byte has room for the terminator alone.
    TrimCopy("abc", 3, out, 1);
    EXPECT_STREQ(out, "");
}
