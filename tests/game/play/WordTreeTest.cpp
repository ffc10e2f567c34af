// The word trie: its text form both ways, malformed texts, the capacity of
// the writer, counts, random picks, the letter search against a brute-force
// finder, and the iterator.
#include "game/play/WordTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "libs/core/Random.h"

namespace {
std::string Text(const CWordTree& tree)
{
    return tree.SerializeToString();
}

// Each word is copied before Next is called, so nothing here relies on the iterator's pointer
// staying valid.
std::vector<std::string> Words(const CWordTree& tree)
{
    std::vector<std::string> words;
    CWordTreeIterator it;
    it.Init(&tree);
    for (const char* word = it.First(); word; word = it.Next())
        words.push_back(word);
    return words;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
// still run.
void AddWords(CWordTree& tree, const std::vector<std::string>& words)
{
    for (const std::string& word : words)
        ASSERT_TRUE(tree.AddWord(word.c_str())) << word;
}

// A finder that keeps every word it is told about, in order.
class CRecordingTree : public CWordTree {
public:
    // Repeats are kept, so a word reported twice shows up. Searches append to the list, and a test
    // has to clear it between two of them.
    std::vector<std::string> m_Found;

protected:
    // FindWordsFromLetters calls this hook for each word it finds.
    void OnWordFound(const char* word) override { m_Found.push_back(word); }
};

// Whether word can be spelled from letters, each used at most once.
bool Spells(const std::string& letters, const std::string& word)
{
    std::map<char, int> left;
    for (char c : letters)
        ++left[c];
    // A letter that is not there starts at 0 and drops to -1 at once. With SETA the word TEASE
    // fails on its second E.
    for (char c : word)
        if (--left[c] < 0)
            return false;
    return true;
}

// Both ends of the length range can come up. The letters are the first ones of the alphabet, up to
// the given number, so that number must be 26 at most.
std::string RandomWord(CRandom& random, int shortest, int longest, int alphabet)
{
    const int length = shortest + random.Next() % (longest - shortest + 1);
    std::string word;
    for (int i = 0; i < length; ++i)
        word += static_cast<char>('A' + random.Next() % alphabet);
    return word;
}
}  // namespace

TEST(WordTreeText, SortedTreeWritesTheKnownTextAndReadsItBack)
{
    // The text lists a node's letters and then the text of each capital letter's node, in the same
    // order. In the first case C and D hang from the root. C's node reads 0AO, its A reads 0T and
    // that T reads 1s: CAT is a word and CATS goes on from it. Then 0t completes COT, and 0O0g
    // spells DOG.
    struct Case {
        std::vector<std::string> words;
        const char* text;
    } cases[] = {
        {{"CAT", "CATS", "COT", "DOG"}, "CD0AO0T1s0t0O0g"},
        {{"TEASE", "EATS", "SEAT", "EAT", "TEA", "SEA"}, "EST0A0T1s0E0A1t0E0A1S0e"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        CWordTree tree;
        // The third argument asks for sorted letters and the last one for a word to come before
        // its longer forms. The null alphabets stand for the usual small and capital letters.
        ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
        AddWords(tree, c.words);
        EXPECT_EQ(Text(tree), c.text);

        CWordTree read;
        ASSERT_TRUE(read.Init(nullptr, nullptr, true, false, true));
        // Deserialize returns the number of words, so the empty text rightly gives 0.
        EXPECT_EQ(read.Deserialize(c.text, std::strlen(c.text)), static_cast<int>(c.words.size()));
        std::vector<std::string> sorted = c.words;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(Words(read), sorted);
        EXPECT_EQ(Text(read), c.text);
    }
}

TEST(WordTreeText, UnsortedTreeKeepsArrivalOrder)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init());
    AddWords(tree, {"DOG", "CAT"});
    // D stays ahead of C because it was added first, and the nodes follow in that order.
    EXPECT_EQ(Text(tree), "DC0O0g0A0t");
    CWordTree read;
    ASSERT_TRUE(read.Init());
    EXPECT_EQ(read.Deserialize("DC0O0g0A0t", 10), 2);
    EXPECT_EQ(Words(read), (std::vector<std::string>{"DOG", "CAT"}));

    // Read into a sorted tree, each node's text still belongs to its letter.
    CWordTree sorted;
    ASSERT_TRUE(sorted.Init(nullptr, nullptr, true, false, true));
    EXPECT_EQ(sorted.Deserialize("DC0O0g0A0t", 10), 2);
    EXPECT_EQ(Words(sorted), (std::vector<std::string>{"CAT", "DOG"}));
    EXPECT_EQ(Text(sorted), "CD0A0t0O0g");
}

TEST(WordTreeText, PrefixWordsSurviveBothWaysAndEmptyNodesAreKept)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    AddWords(tree, {"CAT", "CATS"});
    EXPECT_EQ(Text(tree), "C0A0T1s");
    // Removing a word must not touch those that share its path, so CAT outlives CATS.
    EXPECT_TRUE(tree.RemoveWord("CATS"));
    EXPECT_TRUE(tree.IsWord("CAT"));
    EXPECT_FALSE(tree.IsWord("CATS"));
    EXPECT_TRUE(tree.RemoveWord("CAT"));
    EXPECT_EQ(tree.GetTotal(), 0);
    EXPECT_EQ(Text(tree), "C0A0T0") << "the emptied node stays as a flag without letters";

    CWordTree read;
    ASSERT_TRUE(read.Init(nullptr, nullptr, true, false, true));
    // The text is well formed but holds no word, so it returns 0 just as a refused text does. Only
    // the tree's own text tells the two apart.
    EXPECT_EQ(read.Deserialize("C0A0T0", 6), 0);
    EXPECT_EQ(Text(read), "C0A0T0");
}

TEST(WordTreeText, MalformedTextsAreRefusedAndLeaveTheTreeAsItWas)
{
    // One A, 61 more and the closing small a make 63 letters. The next string has one pair more
    // and so a word of 64.
    const std::string deepest = "A" + [] { std::string s; for (int i = 0; i < 61; ++i) s += "0A"; return s; }() + "0a";
    const std::string tooDeep = "A" + [] { std::string s; for (int i = 0; i < 62; ++i) s += "0A"; return s; }() + "0a";
    // Here the limit is met with nodes instead of leaves. The last capital would be the 64th
    // letter, while the string after it stops at the 63rd with a flag of 1 and no letters below.
    const std::string tooDeepNode = "A" + [] { std::string s; for (int i = 0; i < 62; ++i) s += "0A"; return s; }() + "0A1";
    const std::string deepestNode = "A" + [] { std::string s; for (int i = 0; i < 62; ++i) s += "0A"; return s; }() + "1";
    {
        CWordTree tree;
        ASSERT_TRUE(tree.Init());
        EXPECT_EQ(tree.Deserialize(deepest.data(), deepest.size()), 1) << "63 letters is the longest word";
        EXPECT_EQ(tree.CountWordsOfLength(63), 1);
        CWordTree node;
        ASSERT_TRUE(node.Init());
        EXPECT_EQ(node.Deserialize(deepestNode.data(), deepestNode.size()), 1);
        // A last node with a flag but no children is written back as a node, not turned into a
        // small letter.
        EXPECT_EQ(Text(node), deepestNode);
    }
    // In several cases valid words come before the error: c0 starts with the complete word C. A
    // reader that added words as it went along would leave them in the tree. The case with a NUL
    // gives its length, or the string would end at that byte.
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {"C", "a node letter without its node"},
        {"C2a", "a flag that is neither 0 nor 1"},
        {"aa", "a repeated leaf letter"},
        {"Cc0a", "a letter both as node and as leaf"},
        {"CC0a0b", "a repeated node letter"},
        {"abcdefghijklmnopqrstuvwxyza", "more than 26 children"},
        {"c0", "bytes after the last node"},
        {"c#", "a character that is no letter"},
        {"ca\nb", "a line break inside the text"},
        {"C\n0a", "a blank before a node's flag"},
        {"CD0AO0T1s0t0O0g\nx", "a stray byte after trailing blanks"},
        {std::string("ca\0b", 4), "a NUL inside the text"},
        {"C0a\x80", "a byte above 127"},
        {tooDeep, "a word of 64 letters"},
        {tooDeepNode, "nesting deeper than 63"},
    };
    for (const Case& c : cases) {
        // Every text is tried on an empty and on a filled tree, because a failed read must undo
        // its own additions without losing words that were there before.
        CWordTree empty;
        ASSERT_TRUE(empty.Init(nullptr, nullptr, true, false, true));
        EXPECT_EQ(empty.Deserialize(c.text.data(), c.text.size()), 0) << c.why;
        EXPECT_EQ(Text(empty), "") << c.why;
        // Adding a word afterwards shows that the failed read did not leave the tree unusable.
        EXPECT_TRUE(empty.AddWord("DOG")) << "the tree stays usable: " << c.why;

        CWordTree filled;
        ASSERT_TRUE(filled.Init(nullptr, nullptr, true, false, true));
        AddWords(filled, {"EAT", "TEA"});
        EXPECT_EQ(filled.Deserialize(c.text.data(), c.text.size()), 0) << c.why;
        EXPECT_EQ(Text(filled), "ET0A0t0E0a") << c.why;
    }
}

TEST(WordTreeText, BlanksAfterTheTreesEndAreAllowed)
{
    for (const char* text : {"CD0AO0T1s0t0O0g\n", "CD0AO0T1s0t0O0g \r\n", "CD0AO0T1s0t0O0g\t\n\n"}) {
        CWordTree tree;
        ASSERT_TRUE(tree.Init());
        // The length passed in covers the blanks too, so it is the reader that skips them. They
        // are allowed only after the last node is complete.
        EXPECT_EQ(tree.Deserialize(text, std::strlen(text)), 4) << text;
        EXPECT_TRUE(tree.IsWord("DOG")) << text;
    }
    CWordTree blanks;
    ASSERT_TRUE(blanks.Init());
    EXPECT_EQ(blanks.Deserialize(" \n", 2), 0);
    EXPECT_TRUE(blanks.AddWord("DOG")) << "blanks alone read as an empty tree";
}

TEST(WordTreeText, ReadingAddsToWordsAlreadyThere)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    AddWords(tree, {"CAT"});
    // CAT was there already, yet the result is 4, so it is not the number of words newly added.
    EXPECT_EQ(tree.Deserialize("CD0AO0T1s0t0O0g", 15), 4);
    EXPECT_EQ(tree.GetTotal(), 4);
    EXPECT_EQ(Text(tree), "CD0AO0T1s0t0O0g");
}

TEST(WordTreeText, SerializeFailsWhenTheTextDoesNotFit)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    AddWords(tree, {"CAT", "CATS", "COT", "DOG"});
    char buffer[32] = {};
    EXPECT_EQ(tree.GetSerializedLength(), 15);
    // A capacity of exactly 15 is enough for 15 characters, so no room is set aside for a closing
    // NUL. A caller that wants one has to keep a byte back itself.
    EXPECT_EQ(tree.Serialize(buffer, 15), 15);
    EXPECT_EQ(std::string(buffer, 15), "CD0AO0T1s0t0O0g");
    EXPECT_EQ(tree.Serialize(buffer, 14), -1);
    EXPECT_EQ(tree.Serialize(nullptr, 32), -1);

    // The saved game's found words: 16,000 bytes, the last one kept for the NUL.
    CWordTree found;
    ASSERT_TRUE(found.Init());
    // The fixed seed makes the words the same in every run. They are added until the text is
    // longer than the field, so it cannot fit in 15999 bytes either.
    CRandom random(7);
    while (found.GetSerializedLength() <= 16000)
        found.AddWord(RandomWord(random, 3, 12, 26).c_str());
    std::vector<char> field(16000, 0);
    EXPECT_EQ(found.Serialize(field.data(), 15999), -1);
}

TEST(WordTree, NormalisesWordsAndRefusesOthers)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init());
    ASSERT_TRUE(tree.AddWord("CAT"));
    EXPECT_TRUE(tree.IsWord("cat"));
    EXPECT_TRUE(tree.IsWord("CaT"));
    // The cast gives the null pointer the same type as the strings, which the braced list needs.
    // Null is refused like a word with a digit, a blank, an apostrophe or a byte above 127.
    for (const char* bad : {"C4T", "CA T", "CA\xC9", "CAT'S", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(tree.AddWord(bad));
        EXPECT_FALSE(tree.IsWord(bad));
    }
    EXPECT_TRUE(tree.AddWord(std::string(63, 'Q').c_str()));
    EXPECT_FALSE(tree.AddWord(std::string(64, 'Q').c_str()));
    EXPECT_TRUE(tree.AddWord("")) << "the empty word is accepted without change";
    EXPECT_FALSE(tree.IsWord(""));
    // Only CAT and the word of 63 letters count. The empty word was accepted but not stored.
    EXPECT_EQ(tree.GetTotal(), 2);
}

TEST(WordTree, CountsFollowAddsAndRemoves)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init());
    AddWords(tree, {"CAT", "CATS", "DOG", "DOGS", "DOGMA", "CAT"});
    EXPECT_EQ(tree.GetTotal(), 5) << "adding a word twice changes no count";
    EXPECT_EQ(tree.CountWordsOfLength(3), 2);
    EXPECT_EQ(tree.CountWordsOfLength(4), 2);
    EXPECT_EQ(tree.CountWordsOfLength(5), 1);
    // Lengths outside 1 to 63 give 0 instead of reading past the counts.
    EXPECT_EQ(tree.CountWordsOfLength(0), 0);
    EXPECT_EQ(tree.CountWordsOfLength(64), 0);
    EXPECT_FALSE(tree.RemoveWord("COW"));
    // DO is only the way to longer words, and DOGMAS runs on past the end of DOGMA. Neither is a
    // word, so no count may change.
    EXPECT_FALSE(tree.RemoveWord("DO"));
    EXPECT_FALSE(tree.RemoveWord("DOGMAS"));
    EXPECT_TRUE(tree.RemoveWord("DOG"));
    // The second removal fails, so the counts go down just once.
    EXPECT_FALSE(tree.RemoveWord("DOG"));
    EXPECT_EQ(tree.CountWordsOfLength(3), 1);
    EXPECT_EQ(tree.GetTotal(), 4);
    EXPECT_TRUE(tree.IsWord("DOGS"));

    // With excluded letters the counts come from a walk.
    EXPECT_EQ(tree.CountWordsOfLength(4, "S"), 0);
    // The excluded letters may be small ones too. Without C only DOGS is left among the words of
    // four letters.
    EXPECT_EQ(tree.CountWordsOfLength(4, "c"), 1);
    // DOGMA drops out, which leaves CAT, CATS and DOGS.
    EXPECT_EQ(tree.CountWords("M"), 3);
    EXPECT_EQ(tree.CountWords("7"), 0) << "a refused letter string";
}

TEST(WordTree, ManyChildrenGrowAndShrinkTheirArrays)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    std::string all;
    // Going from Z down to A puts every new letter in front of the others, so the sorted array
    // under Q has to shift each time as well as grow.
    for (char c = 'Z'; c >= 'A'; --c) {
        const std::string word = std::string("Q") + c + "X";
        ASSERT_TRUE(tree.AddWord(word.c_str()));
        all += c;
    }
    std::reverse(all.begin(), all.end());
    std::string leaves;
    // Each of the 26 nodes holds only a final x and no word of its own, so it reads 0x.
    for (int i = 0; i < 26; ++i)
        leaves += "0x";
    EXPECT_EQ(Text(tree), "Q0" + all + leaves);
    // Every second word goes, from QAX to QYX. The 13 left over must still be found among their
    // neighbours.
    for (char c = 'A'; c <= 'Z'; c += 2)
        ASSERT_TRUE(tree.RemoveWord((std::string("Q") + c + "X").c_str()));
    EXPECT_EQ(tree.GetTotal(), 13);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(tree.IsWord((std::string("Q") + c + "X").c_str()), (c - 'A') % 2 == 1) << c;
}

TEST(WordTree, PickRandomWordStaysWithinLengthAndLetters)
{
    CWordTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    const std::vector<std::string> words = {"CAT", "CATS", "COT", "DOG", "DOGS", "EAT", "TEA", "ZOO"};
    AddWords(tree, words);
    // Picks draw from the game's own generator, so seeding it makes the run repeatable.
    GameSrand(11);
    std::set<std::string> seen;
    char out[CWordTree::kWordBufferSize];
    for (int i = 0; i < 400; ++i) {
        // Of the eight words only CAT, COT, DOG, EAT and TEA have three letters and no Z. The
        // others can enter the set only through the second pick, where length 0 stands for any
        // length.
        ASSERT_TRUE(tree.PickRandomWord(out, 3, "Z"));
        EXPECT_EQ(std::strlen(out), 3u);
        EXPECT_EQ(std::strchr(out, 'Z'), nullptr);
        seen.insert(out);
        ASSERT_TRUE(tree.PickRandomWord(out, 0));
        EXPECT_TRUE(tree.IsWord(out));
        seen.insert(out);
    }
    EXPECT_EQ(seen.size(), words.size()) << "every word can come up";

    bool sawFailure = false;
    // The last argument replaces the tree's own count. Only CATS and DOGS have four letters, so a
    // draw out of 50 can land past both and find nothing. A caller that passes a count must keep
    // it exact.
    for (int i = 0; i < 100 && !sawFailure; ++i)
        sawFailure = !tree.PickRandomWord(out, 4, nullptr, 50);
    EXPECT_TRUE(sawFailure) << "a count above the real one can miss";
    // A failed pick clears the buffer, so no word from an earlier pick stays in it.
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(tree.PickRandomWord(out, 5));
    // Each word of three letters contains at least one of the excluded ones, so nothing is left to
    // pick.
    EXPECT_FALSE(tree.PickRandomWord(out, 3, "CDETZ"));
}

TEST(WordTree, FindWordsFromLettersHonoursMultiplicityAndRange)
{
    CRecordingTree tree;
    ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, true));
    AddWords(tree, {"EAT", "SEA", "SEAT", "TEA", "EATS", "TEASE"});
    // Small letters are accepted. TEASE is out twice over: it has five letters and needs a second
    // E.
    EXPECT_EQ(tree.FindWordsFromLetters("seta", 3, 4), 5);
    std::multiset<std::string> found(tree.m_Found.begin(), tree.m_Found.end());
    // A multiset also catches a word that is reported twice.
    EXPECT_EQ(found, (std::multiset<std::string>{"EAT", "EATS", "SEA", "SEAT", "TEA"}));

    tree.m_Found.clear();
    EXPECT_EQ(tree.FindWordsFromLetters("SETA", 4, 4), 2);
    // A range whose ends are swapped finds nothing. The same goes for 64 letters or a digit among
    // them.
    EXPECT_EQ(tree.FindWordsFromLetters("SETA", 5, 4), 0);
    EXPECT_EQ(tree.FindWordsFromLetters(std::string(64, 'A').c_str(), 1, 63), 0);
    EXPECT_EQ(tree.FindWordsFromLetters("SE7A", 1, 63), 0);
    // Limits outside the range are cut back to it instead of being refused. The second E now
    // allows TEASE as the sixth word.
    EXPECT_EQ(tree.FindWordsFromLetters("SETAE", -5, 99), 6);
}

TEST(WordTree, FindWordsFromLettersMatchesABruteForceFinder)
{
    CRandom random(2024);
    for (bool prefixFirst : {true, false}) {
        CRecordingTree tree;
        ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, prefixFirst));
        std::set<std::string> words;
        for (int i = 0; i < 3000; ++i) {
            // With only eight different letters, repeats and shared beginnings are common, which
            // is where the letter counting is put to the test. The set drops words drawn twice,
            // just as the tree does.
            const std::string word = RandomWord(random, 1, 8, 8);
            words.insert(word);
            ASSERT_TRUE(tree.AddWord(word.c_str()));
        }
        for (int trial = 0; trial < 200; ++trial) {
            const std::string letters = RandomWord(random, 1, 9, 8);
            const int shortest = 1 + random.Next() % 4;
            // The range goes up to nine letters, one more than the longest word, so limits that
            // match nothing occur too.
            const int longest = shortest + random.Next() % 6;
            std::vector<std::string> expected;
            for (const std::string& word : words)
                if (static_cast<int>(word.size()) >= shortest && static_cast<int>(word.size()) <= longest &&
                    Spells(letters, word))
                    expected.push_back(word);
            tree.m_Found.clear();
            EXPECT_EQ(tree.FindWordsFromLetters(letters.c_str(), shortest, longest),
                      static_cast<int>(expected.size()));
            // The tree reports words in its own order while the set is sorted, so the result is
            // sorted before comparing. As a vector it still shows a word found twice.
            std::vector<std::string> found = tree.m_Found;
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << letters << " " << shortest << ".." << longest;
        }
    }
}

TEST(WordFinder, CountsKeepsFirstWordsSkipsExcludedAndCollects)
{
    CWordFinder finder;
    ASSERT_TRUE(finder.Init(nullptr, nullptr, true, false, true));
    AddWords(finder, {"EAT", "SEA", "SEAT", "TEA", "EATS", "TEASE", "EASE"});
    CWordTree exclusion, collect;
    ASSERT_TRUE(exclusion.Init());
    ASSERT_TRUE(collect.Init());
    AddWords(exclusion, {"EAT", "SEAT"});

    // All seven words can be spelled from TEASE. EAT and SEAT are skipped, so the counts per
    // length add up to 2 + 2 + 1 = 5, the same as the collected words.
    EXPECT_EQ(finder.Search("TEASE", 3, 5, &exclusion, &collect), 7) << "the skipped words count too";
    EXPECT_EQ(finder.GetCount(3), 2);
    EXPECT_EQ(finder.GetCount(4), 2);
    EXPECT_EQ(finder.GetCount(5), 1);
    EXPECT_EQ(collect.GetTotal(), 5);
    EXPECT_FALSE(collect.IsWord("EAT"));
    EXPECT_STREQ(finder.GetLongestWord(5), "TEASE");
    EXPECT_STREQ(finder.GetLongestWord(4), "EATS") << "the first word found of that length";
    // A length with no word gives null rather than an empty string, so callers have to check.
    EXPECT_EQ(finder.GetLongestWord(2), nullptr);

    EXPECT_STREQ(finder.FindLongestWord("SEAT", nullptr, 3, 9), "SEAT");
    // The count of 1 for TEASE came from the search before and must be gone.
    EXPECT_EQ(finder.GetCount(5), 0) << "each search starts afresh";
    EXPECT_EQ(finder.FindLongestWord("XYZ", nullptr, 3, 9), nullptr);
    // Adding to the tree while it is being searched would change it under the walk, so a finder
    // passed as its own collecting tree is ignored.
    EXPECT_EQ(finder.Search("TEASE", 3, 5, nullptr, &finder), 7) << "never collects into itself";
    EXPECT_EQ(finder.GetTotal(), 7);
}

TEST(WordTreeIterator, WalksPrefixFirstOrAfterTheLongerWords)
{
    for (bool prefixFirst : {true, false}) {
        CWordTree tree;
        ASSERT_TRUE(tree.Init(nullptr, nullptr, true, false, prefixFirst));
        AddWords(tree, {"DOG", "CATS", "COT", "CAT", "A"});
        // The two orders differ only where one word begins another: CAT comes before CATS or after
        // it. The letters themselves stay sorted either way.
        const std::vector<std::string> expected =
            prefixFirst ? std::vector<std::string>{"A", "CAT", "CATS", "COT", "DOG"}
                        : std::vector<std::string>{"A", "CATS", "CAT", "COT", "DOG"};
        EXPECT_EQ(Words(tree), expected);
    }
    CWordTree empty;
    ASSERT_TRUE(empty.Init());
    CWordTreeIterator it;
    it.Init(&empty);
    EXPECT_EQ(it.First(), nullptr);
    // Next after a First that found nothing gives null again, so a loop over an empty tree ends at
    // once.
    EXPECT_EQ(it.Next(), nullptr);
}

TEST(WordTree, AddAllRemoveAllAndText)
{
    CWordTree dictionary, extra;
    ASSERT_TRUE(dictionary.Init(nullptr, nullptr, true, false, true));
    ASSERT_TRUE(extra.Init());
    AddWords(dictionary, {"CAT", "DOG", "EMU"});
    // ZUBRANE, CAT twice and GNU make 4. The byte above 127 separates words like a blank, so only
    // BAD! is refused and GNU is still read.
    EXPECT_EQ(extra.AddWordsFromText("ZUBRANE\r\nCAT\r\nCAT\r\n\tBAD!\x80GNU  \r\n"), 4)
        << "a repeated word counts, a refused one does not";
    EXPECT_EQ(extra.GetTotal(), 3);
    EXPECT_TRUE(extra.IsWord("GNU"));

    // CAT is in both trees, so only ZUBRANE and GNU are new: 3 + 2 = 5. Taking the same three
    // words out again leaves DOG and EMU.
    dictionary.AddAll(extra);
    EXPECT_EQ(dictionary.GetTotal(), 5);
    dictionary.RemoveAll(extra);
    EXPECT_EQ(dictionary.GetTotal(), 2);
    EXPECT_FALSE(dictionary.IsWord("CAT"));
    // A tree given to itself must be emptied correctly although the words are removed from the
    // tree that is being walked.
    dictionary.RemoveAll(dictionary);
    EXPECT_EQ(dictionary.GetTotal(), 0);

    CWordTree list;
    ASSERT_TRUE(list.Init());
    const std::string text = "ONE TWO " + std::string(70, 'X') + " THREE";
    EXPECT_EQ(list.AddWordsFromText(text.c_str()), 2) << "a 70-character token ends the reading";
    EXPECT_FALSE(list.IsWord("THREE"));
}

TEST(WordTree, UninitialisedTreeRefusesEverything)
{
    CWordTree tree;
    char buffer[8];
    // Before Init every call has to give its failure value and touch nothing. Only a successful
    // Init makes the tree usable.
    EXPECT_FALSE(tree.AddWord("CAT"));
    EXPECT_FALSE(tree.IsWord("CAT"));
    EXPECT_EQ(tree.Deserialize("c", 1), 0);
    EXPECT_EQ(tree.Serialize(buffer, 8), -1);
    EXPECT_FALSE(tree.SaveToFile("/nonexistent/never"));
    EXPECT_EQ(tree.FindWordsFromLetters("CAT", 1, 3), 0);
    EXPECT_FALSE(tree.PickRandomWord(buffer, 3));
    ASSERT_TRUE(tree.Init());
    ASSERT_TRUE(tree.AddWord("CAT"));
    // After Term the tree is back in the state before Init, and its words and counts are gone.
    tree.Term();
    EXPECT_FALSE(tree.IsWord("CAT"));
    EXPECT_EQ(tree.GetTotal(), 0);
}

TEST(WordTree, AlphabetsMapLettersAndMustBeUnambiguous)
{
    CWordTree tree;
    // Both alphabets must be given or neither, with the same number of letters, at least one, and
    // no letter twice. The digit 0 is refused because the text form uses it as a flag.
    EXPECT_FALSE(tree.Init("abc", nullptr));
    EXPECT_FALSE(tree.Init("ab", "XYZ"));
    EXPECT_FALSE(tree.Init("a0", "XY"));
    EXPECT_FALSE(tree.Init("aX", "XY")) << "a character in both alphabets";
    EXPECT_FALSE(tree.Init("aa", "XY"));
    EXPECT_FALSE(tree.Init("", ""));
    // The alphabets match by position: x goes with A, y with B and z with C. So xyz and ABC are
    // the same word.
    ASSERT_TRUE(tree.Init("xyz", "ABC", true, false, true));
    EXPECT_TRUE(tree.AddWord("xyz"));
    EXPECT_TRUE(tree.IsWord("ABC"));
    EXPECT_TRUE(tree.AddWord("AB"));
    EXPECT_FALSE(tree.AddWord("abc")) << "a character in neither alphabet";
    // A and B have nodes below them and use the second alphabet. The 1 marks AB as a word, and z
    // from the first alphabet ends ABC.
    EXPECT_EQ(Text(tree), "A0B1z");
    CWordTree read;
    ASSERT_TRUE(read.Init("xyz", "ABC", true, false, true));
    EXPECT_EQ(read.Deserialize("A0B1z", 5), 2);
    EXPECT_TRUE(read.IsWord("xyz"));
    // The small c belongs to neither alphabet here, so the text is refused.
    EXPECT_EQ(read.Deserialize("A0B1c", 5), 0);
}
