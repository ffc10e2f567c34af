// The dictionary the game ships: the archive item reads back byte for byte,
// the default lists keep their rules, start-up logs the word count, and the
// words are dense enough that main-mode levels are easy to find.
#include "game/play/WordLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/Random.h"
#include "libs/core/TextResource.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "tests/game/play/Spells.h"

namespace {
// Splits at white space, so the CR LF line ends never become part of a word.
std::vector<std::string> Tokens(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

bool HasNoneOf(const std::string& word, const char* letters)
{
    return word.find_first_of(letters) == std::string::npos;
}

// The target-word panel's rules for a main-mode level of n letters, without
// its height limit: 22 to 36 words, 4 to 12 of three letters, 4 to 12 of
// four, and at least 2 of each length from 5 to n - 1.
bool MakesMainLevel(const CWordFinder& finder, int n)
{
    // Reads the counts that the finder's last Search left behind, so that search must have been
    // made with the set in question and lengths 3 to n. Words of n letters count in the total but
    // have no minimum of their own. For 6 letters the last rule covers length 5 alone, for 7
    // letters both 5 and 6.
    int total = 0;
    for (int length = 3; length <= n; ++length)
        total += finder.GetCount(length);
    if (total < 22 || total > 36)
        return false;
    for (int length : {3, 4})
        if (finder.GetCount(length) < 4 || finder.GetCount(length) > 12)
            return false;
    for (int length = 5; length < n; ++length)
        if (finder.GetCount(length) < 2)
            return false;
    return true;
}

class DictionaryData : public ::testing::Test {
protected:
    // The archive is opened once for the whole suite, and each test reads the item from it again.
    static void SetUpTestSuite() { ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN")); }
    static void TearDownTestSuite() { g_RezMgr.Close(); }

    static std::string Item()
    {
        std::vector<uint8_t> data;
        // A failed read marks the test as failed but does not stop it; the caller goes on with the
        // bytes it gets.
        EXPECT_TRUE(g_RezFileReader.ReadFile(kDictionaryItem, &data));
        return std::string(data.begin(), data.end());
    }
};
}  // namespace

TEST_F(DictionaryData, ItemReadsBackByteForByteWithWordsOfThreeToTwelveLetters)
{
    const std::string item = Item();
    CWordTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    const int words = tree.Deserialize(item.data(), item.size());
    EXPECT_GT(words, 60000);
    // The count that Deserialize returns, the tree's own total and the sum over all lengths below
    // must agree.
    EXPECT_EQ(words, tree.GetTotal());
    int sum = 0;
    for (int length = 1; length <= CWordTree::kMaxWordLength; ++length) {
        const int count = tree.CountWordsOfLength(length);
        // Works in both directions: each length from 3 to 12 must have words, and any other length
        // must have none.
        EXPECT_EQ(count > 0, length >= 3 && length <= 12) << "length " << length;
        sum += count;
    }
    EXPECT_EQ(sum, words);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, the whole dictionary
    // twice, on a failure.
    EXPECT_TRUE(tree.SerializeToString() == item) << "written again, the tree gives the same bytes";
    EXPECT_EQ(item.compare(0, 27, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0"), 0);
}

TEST_F(DictionaryData, DefaultListsKeepTheirRules)
{
    const std::string item = Item();
    CWordTree dictionary;
    ASSERT_TRUE(dictionary.Init(nullptr, nullptr, true, false, true));
    ASSERT_GT(dictionary.Deserialize(item.data(), item.size()), 0);

    struct List {
        const char* name;
        size_t shortest, longest;
        bool inDictionary;
    } lists[] = {{"BADWORDS", 3, 9, true}, {"REMOVEWORDS", 3, 6, true}, {"ADDWORDS", 7, 7, false}};
    // The add list is exempt from the dictionary check, as it brings in words the dictionary
    // lacks, while a word on the other two lists has to be in it.
    for (const List& list : lists) {
        std::unique_ptr<char[]> text = LoadTextResource(nullptr, list.name);
        ASSERT_NE(text, nullptr) << list.name;
        const std::string whole = text.get();
        EXPECT_TRUE(whole.size() >= 2 && whole.compare(whole.size() - 2, 2, "\r\n") == 0) << list.name;
        // The first LF must come right after the first CR. In "ZUBRANE\r\n" the pair starts at 7
        // and the LF is at 8. A text with no line end fails too, since npos + 1 is 0.
        EXPECT_EQ(whole.find('\n'), whole.find("\r\n") + 1) << "lines end with CR LF: " << list.name;
        for (const std::string& word : Tokens(text.get())) {
            EXPECT_TRUE(word.size() >= list.shortest && word.size() <= list.longest) << list.name << " " << word;
            EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
                << word;
            if (list.inDictionary) {
                EXPECT_TRUE(dictionary.IsWord(word.c_str())) << list.name << " " << word;
            }
        }
    }
    // The start-up test below adds exactly one word for this list, so another word here changes
    // its expected total.
    EXPECT_STREQ(LoadTextResource(nullptr, "ADDWORDS").get(), "ZUBRANE\r\n");
}

TEST_F(DictionaryData, StartUpLogsTheWordCountAndTheListsCombine)
{
    // Comes before the DataPath call, so that the log's path belongs to the directory the reset
    // sets up.
    ResetDataDirForTests();
    const std::string log = DataPath("start.log");
    std::remove(log.c_str());
    ASSERT_TRUE(g_LogFile.Open(log.c_str(), true));
    g_bLogging = true;
    InitWordTrees(&g_RezFileReader);
    FinishWordTrees();
    g_bLogging = false;
    // Closed before the file is read back, so that the logged lines are in it.
    g_LogFile.Close();

    const std::string item = Item();
    CWordTree shipped;
    ASSERT_TRUE(shipped.Init(nullptr, nullptr, true, false, true));
    const int itemWords = shipped.Deserialize(item.data(), item.size());
    // Each remove word takes one word away because the test above proves that all of them are in
    // the dictionary. With 60000 words and 10 to remove, the total would be 60000 + 1 - 10 =
    // 59991. The bad words do not lower it.
    const int expected = itemWords + 1 - g_RemoveWords.GetTotal();  // ZUBRANE in, the remove words out
    EXPECT_EQ(g_Dictionary.GetTotal(), expected);
    EXPECT_TRUE(g_Dictionary.IsWord("ZUBRANE"));

    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Number of dictionary words = " + std::to_string(expected) + "\n"), std::string::npos)
        << text;
    TermWordTrees();
}

TEST_F(DictionaryData, FindWordsFromLettersMatchesABruteForceFinderOnTheRealWords)
{
    CWordFinder finder;
    ASSERT_TRUE(finder.Init(nullptr, nullptr, true, false, true));
    const std::string item = Item();
    ASSERT_TRUE(finder.Deserialize(item.data(), item.size()) > 0);
    std::vector<std::string> words;
    CWordTreeIterator it;
    it.Init(&finder);
    for (const char* word = it.First(); word; word = it.Next())
        words.push_back(word);

    // The fixed seed gives the same 40 letter sets on each run, so a failure can be repeated.
    CRandom random(99);
    for (int trial = 0; trial < 40; ++trial) {
        std::string letters;
        for (int i = 0; i < 7; ++i)
            letters += static_cast<char>('A' + random.Next() % 26);
        // A new tree for each set, so that words found for an earlier one cannot linger.
        CWordTree collected;
        ASSERT_TRUE(collected.Init(nullptr, nullptr, true, false, true));
        finder.Search(letters.c_str(), 3, 7, nullptr, &collected);
        std::vector<std::string> expected, found;
        for (const std::string& word : words)
            if (word.size() <= 7 && Spells(letters, word))
                expected.push_back(word);
        it.Init(&collected);
        for (const char* word = it.First(); word; word = it.Next())
            found.push_back(word);
        // Both lists follow the tree's own order, expected through the words gathered above and
        // found through the iterator, so they can be compared without sorting.
        EXPECT_EQ(found, expected) << letters;
    }
}

// Puzzle words have no Q, X or Z. Most 7-letter such sets spell at least
// the 22 words a main-mode level needs (about 80 %), 6-letter sets less often
// (about 43 %). The panel's full rules pass about one 6-letter set in seven
// and one 7-letter set in sixteen, so a level is found in a few dozen tries,
// far inside the 2000 that the letter supply makes.
TEST_F(DictionaryData, SixAndSevenLetterSetsOftenMakeAMainLevel)
{
    InitWordTrees(&g_RezFileReader);
    FinishWordTrees();
    SetOffensiveWordsAccepted(false);
    for (int n : {6, 7}) {
        std::vector<std::string> sets;
        CWordTreeIterator it;
        it.Init(&g_Dictionary);
        // The letter sets are themselves dictionary words of n letters, so each spells at least
        // one word of full length, and the shares below are of such sets, not of random letters.
        for (const char* word = it.First(); word; word = it.Next())
            if (std::strlen(word) == static_cast<size_t>(n) && HasNoneOf(word, "QXZ"))
                sets.push_back(word);
        int enough = 0, levels = 0;
        for (const std::string& letters : sets) {
            // The words are not collected, since the counts by length that the search leaves in
            // g_Dictionary are enough for the total and for MakesMainLevel.
            g_Dictionary.Search(letters.c_str(), 3, n, nullptr, nullptr);
            int total = 0;
            for (int length = 3; length <= n; ++length)
                total += g_Dictionary.GetCount(length);
            enough += total >= 22;
            levels += MakesMainLevel(g_Dictionary, n);
        }
        const double enoughShare = static_cast<double>(enough) / sets.size();
        const double levelShare = static_cast<double>(levels) / sets.size();
        std::printf("%d letters: %zu sets, %.1f %% spell 22 words or more, %.1f %% (%d) make a level\n", n,
                    sets.size(), 100 * enoughShare, 100 * levelShare, levels);
        // The limits lie below the shares given above, 0.35 under 43 % and 0.7 under 80 %, and for
        // levels 0.1 under one in seven and 0.04 under one in sixteen. The word lists can thus
        // change a little before the test fails.
        EXPECT_GT(enoughShare, n == 6 ? 0.35 : 0.7) << n << " letters";
        EXPECT_GT(levelShare, n == 6 ? 0.1 : 0.04) << n << " letters";
        EXPECT_GT(levels, 250) << n << " letters";
    }
    TermWordTrees();
}
