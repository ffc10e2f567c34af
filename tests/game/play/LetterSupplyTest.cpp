// The letter supply: weighted draws, new tiles that add words, the puzzle
// word's tests for every mode, the scramble, the fallback word and the
// saved block.
#include "game/play/LetterSupply.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SaveStream.h"
#include "game/play/WordListPanel.h"
#include "libs/core/Random.h"
#include "tests/game/play/WordFixtures.h"

namespace {
// Each test gets a supply of its own, just reset, with the random generator at a known seed, so
// the draws repeat from run to run.
class LetterSupplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        GameSrand(1234);
        m_pSupply = std::make_unique<CLetterSupply>();
        Supply().Reset();
    }
    CLetterSupply& Supply() { return *m_pSupply; }

    // A supply whose only drawable letters are the given ones, weight 1 each.
    void OnlyLetters(const char* letters)
    {
        // The weights have no setter, so they are changed the way a saved game changes them: save,
        // patch the bytes, load again.
        std::vector<BYTE> block(CLetterSupply::kSaveSize);
        CSaveWriter out(block.data(), block.size());
        ASSERT_TRUE(Supply().Save(out));
        // The weights are the third table of the block: four bytes come first, then two tables of
        // kTableSize four-byte entries.
        const size_t weights = 4 + 2 * CLetterSupply::kTableSize * 4;
        // Only the lowest byte of each entry is written, the upper three keep what Save wrote.
        // With an empty string every letter's weight becomes 0.
        for (int c = 'A'; c <= 'Z'; ++c)
            block[weights + c * 4] = std::strchr(letters, c) ? 1 : 0;
        CSaveReader in(block.data(), block.size());
        ASSERT_TRUE(Supply().Load(in));
    }
    // Puts the letters in order, so two words compare equal when they use the same letters.
    static std::string Sorted(std::string s)
    {
        std::sort(s.begin(), s.end());
        return s;
    }

    CFixtureDictionary m_Dictionary;
    // Declared after the dictionary, so the supply is destroyed first.
    std::unique_ptr<CLetterSupply> m_pSupply;
};
}  // namespace

TEST_F(LetterSupplyTest, WeightedDrawsFollowTheStartWeights)
{
    std::map<int, int> drawn;
    // 100 draws for each of the 307 parts of the total weight: a letter of weight 1 should come
    // about 100 times, one of weight 15 about 1500 times. The tolerances below are about five
    // standard deviations.
    const int draws = 30700;
    for (int i = 0; i < draws; ++i)
        ++drawn[Supply().PickWeightedLetter()];
    // count() is used because drawn['Q'] would itself add an entry.
    EXPECT_EQ(drawn.count('Q'), 0u);
    EXPECT_EQ(drawn.count('X'), 0u);
    // The map is sorted by code, so its first and last keys show that nothing outside A to Z was
    // drawn.
    EXPECT_EQ(drawn.begin()->first, 'A');
    EXPECT_EQ(drawn.rbegin()->first, 'Z');
    EXPECT_NEAR(drawn['Z'], 100, 50);   // 1 in 307
    EXPECT_NEAR(drawn['L'], 1500, 200);  // 15 in 307
    OnlyLetters("");
    // With all weights at 0 there is nothing to choose from, and the answer is 0 instead of a
    // letter.
    EXPECT_EQ(Supply().PickWeightedLetter(), 0);
}

TEST_F(LetterSupplyTest, NewLetterAddsWordsAndAvoidsTheRow)
{
    // Only words with an S are kept, so the row ABC forms none by itself and an S is what adds
    // them. A T adds none, which is why S must win all 20 times although both weigh 1.
    std::vector<std::string> words;
    for (const std::string& w : Arrangements("ABCS", 3, 24))
        if (w.find('S') != std::string::npos)
            words.push_back(w);
    for (const std::string& w : Arrangements("ABCS", 4, 10))
        words.push_back(w);
    CFixtureDictionary::Use(words);
    OnlyLetters("ST");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Supply().PickNewLetter("ABC"), 'S');
    // Neither A nor Y adds a word to ABC here, so only the rule about the row's own letters
    // decides.
    OnlyLetters("AY");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Supply().PickNewLetter("ABC"), 'Y') << "never a letter of the row while another is drawable";
    OnlyLetters("A");
    EXPECT_EQ(Supply().PickNewLetter("ABC"), 'A') << "with no other choice the row's letter comes";
}

TEST_F(LetterSupplyTest, FormableWordsCountThreeToTwelveLetters)
{
    CFixtureDictionary::Use(WordsOf("ABCDEF", {{3, 5}, {4, 3}, {6, 1}}));
    // 5 + 3 + 1 words; the order in which the letters are given does not matter.
    EXPECT_EQ(Supply().CountFormableWords("FEDCBA"), 9);
    EXPECT_EQ(Supply().CountFormableWords("ABCD"), 3 + 1);  // ABC, ABD, ACB and ABCD
    EXPECT_EQ(Supply().CountFormableWords("AB"), 0);
    EXPECT_EQ(Supply().CountFormableWords(nullptr), 0);
}

TEST_F(LetterSupplyTest, PuzzleWordOfTheDuelNeedsEnoughWordsOfEveryLength)
{
    struct Case {
        std::map<int, int> perLength;
        bool passes;
    };
    // Each failing row falls short in the count its note names. The second has the same total as
    // the first, 40, so the total alone is not enough; the third has 32 words, more than the
    // fourth.
    const Case cases[] = {
        {{{3, 15}, {4, 8}, {5, 16}, {6, 1}}, true},   // 40 words
        {{{3, 19}, {4, 6}, {5, 14}, {6, 1}}, false},  // 40 words, 6 of four letters
        {{{3, 11}, {4, 10}, {5, 10}, {6, 1}}, false},  // 11 of three letters
        {{{3, 12}, {4, 7}, {5, 9}, {6, 1}}, false},   // 29 words
    };
    for (const Case& c : cases) {
        CFixtureDictionary::Use(WordsOf("ABCDEF", c.perLength));
        // The used words are global, so each case starts with none.
        g_UsedPuzzleWords.Clear();
        char word[16] = {};
        EXPECT_EQ(Supply().PickPuzzleWord(6, word), c.passes);
        if (c.passes) {
            EXPECT_STREQ(word, "ABCDEF");
            EXPECT_TRUE(g_UsedPuzzleWords.IsWord("ABCDEF"));
            // The only good letter set is dealt again once the used sets are forgotten.
            char again[16] = {};
            EXPECT_TRUE(Supply().PickPuzzleWord(6, again));
            EXPECT_STREQ(again, "ABCDEF");
        }
    }
    char word[16];
    // The lengths just outside 3 to 12 are refused.
    EXPECT_FALSE(Supply().PickPuzzleWord(2, word));
    EXPECT_FALSE(Supply().PickPuzzleWord(13, word));
}

TEST_F(LetterSupplyTest, PuzzleWordOfTheMainModeBuildsATargetPanel)
{
    // The pick and the panel work from these globals, so they are set before the first call and
    // put back at the end.
    g_nLevel = 2;
    g_LevelParams.m_nPercent = 50;
    g_LevelParams.m_nPuzzleSize = 6;
    g_PieceMeter.Init(0, 0, 100, CMeter::kPieceMeter, 0.0f);
    std::vector<std::string> words = WordsOf("ABCDEF", {{3, 8}, {4, 8}, {5, 4}, {6, 2}});
    words.push_back("QUEASY");  // never a puzzle word
    CFixtureDictionary::Use(words);
    char word[16] = {};
    ASSERT_TRUE(Supply().PickPuzzleWordForList(6, word));
    // Two six-letter words are listed and either may be picked, so only the letters are compared.
    EXPECT_EQ(Sorted(word), "ABCDEF");
    EXPECT_STREQ(Supply().GetPuzzleWord(), word);
    // BuildWordList takes no letters: it works from the word the supply remembers, so a pick or a
    // fallback must come first.
    ASSERT_TRUE(Supply().BuildWordList());
    // 8 + 8 + 4 + 2 words; QUEASY cannot be formed from these letters.
    EXPECT_EQ(g_WordListPanel.CountWords(), 22);
    EXPECT_EQ(g_WordListPanel.GetWordValue("ABC"), 3 * 83);

    // A pick that fails deals the fallback letters: the panel is theirs (here
    // none), never the one of the word before.
    EXPECT_FALSE(Supply().PickPuzzleWordForList(7, word));
    ASSERT_TRUE(Supply().MakeFallbackWord(7, word));
    EXPECT_STREQ(Supply().GetPuzzleWord(), word);
    // The seven fallback letters RESTLAN share only A and E with the listed ABCDEF words, too few
    // for any of them.
    EXPECT_FALSE(Supply().BuildWordList());
    EXPECT_FALSE(g_WordListPanel.HasGroups()) << "no panel of ABCDEF for the letters " << word;

    // One five-letter word fewer than before, 3 instead of 4, and the same letters no longer pass.
    CFixtureDictionary::Use(WordsOf("ABCDEF", {{3, 8}, {4, 8}, {5, 3}, {6, 2}}));
    EXPECT_FALSE(Supply().PickPuzzleWordForList(6, word));
    g_WordListPanel.Clear();
    g_PieceMeter = CMeter();
    g_LevelParams = CLevelParams();
}

TEST_F(LetterSupplyTest, FallbackWordHasTheLevelsLength)
{
    for (int length : {3, 6, 7, 8, 9, 12}) {
        char word[16];
        // The filling shows that the letters and the terminator are written by the call.
        std::memset(word, '#', sizeof word);
        ASSERT_TRUE(Supply().MakeFallbackWord(length, word));
        ASSERT_EQ(std::strlen(word), static_cast<size_t>(length));
        // Up to eight letters the word is the start of RESTLANG, so 3 gives RES; for 12 the last
        // four are padding and may be any letters.
        EXPECT_EQ(std::string(word).substr(0, 8), std::string("RESTLANG").substr(0, length));
        for (int i = 0; i < length; ++i)
            EXPECT_TRUE(word[i] >= 'A' && word[i] <= 'Z') << word;
    }
    char word[16];
    EXPECT_FALSE(Supply().MakeFallbackWord(0, word));
    EXPECT_FALSE(Supply().MakeFallbackWord(13, word));
    OnlyLetters("");  // nothing to draw: the padding comes from the fallback's own letters
    ASSERT_TRUE(Supply().MakeFallbackWord(9, word));
    EXPECT_STREQ(word, "RESTLANGR");
}

TEST_F(LetterSupplyTest, ScrambleShowsNoWord)
{
    // Three of the six orders of EAT are words, which leaves AET, ETA and TAE.
    CFixtureDictionary::Use({"EAT", "TEA", "ATE", "STONE", "ONES", "TONE", "NOTE", "NOTES", "SNOT", "TONES"});
    char out[64];
    // Many seeds, since a single shuffle could miss the words by luck.
    for (int seed = 1; seed <= 40; ++seed) {
        GameSrand(static_cast<uint32_t>(seed));
        ASSERT_TRUE(Supply().Scramble("EAT", out));
        EXPECT_EQ(Sorted(out), "AET");
        EXPECT_TRUE(std::string(out) != "EAT" && std::string(out) != "TEA" && std::string(out) != "ATE") << out;
        ASSERT_TRUE(Supply().Scramble("STONE", out));
        EXPECT_EQ(Sorted(out), "ENOST");
        // A word hidden inside the result counts too: XTONE would fail for TONE.
        for (const char* word : {"STONE", "ONES", "TONE", "NOTE", "NOTES", "SNOT", "TONES"})
            EXPECT_EQ(std::strstr(out, word), nullptr) << out;
    }
    // Equal letters have just one order, and two letters come back as they were.
    ASSERT_TRUE(Supply().Scramble("AAA", out));
    EXPECT_STREQ(out, "AAA");
    ASSERT_TRUE(Supply().Scramble("TO", out));
    EXPECT_STREQ(out, "TO");
    CFixtureDictionary::Use(Arrangements("AET", 3, 6));
    ASSERT_TRUE(Supply().Scramble("EAT", out));
    EXPECT_STREQ(out, "EAT") << "with every order a word the letters keep theirs";
    EXPECT_FALSE(Supply().Scramble("", out));
    EXPECT_FALSE(Supply().Scramble(std::string(61, 'A').c_str(), out));
}

TEST_F(LetterSupplyTest, SavedBlockRoundTripsAndRefusesNonLetters)
{
    CFixtureDictionary::Use(WordsOf("ABCDEF", {{3, 8}, {4, 8}, {5, 4}, {6, 2}}));
    char word[16];
    g_nLevel = 2;
    ASSERT_TRUE(Supply().PickPuzzleWordForList(6, word));
    // Four bytes too many, so that the room left over proves Save writes exactly kSaveSize.
    std::vector<BYTE> block(CLetterSupply::kSaveSize + 4);
    CSaveWriter out(block.data(), block.size());
    ASSERT_TRUE(Supply().Save(out));
    EXPECT_EQ(out.Room(), 4u);
    block.resize(CLetterSupply::kSaveSize);

    auto loaded = std::make_unique<CLetterSupply>();
    CSaveReader in(block.data(), block.size());
    ASSERT_TRUE(loaded->Load(in));
    EXPECT_STREQ(loaded->GetPuzzleWord(), word);
    std::vector<BYTE> again(CLetterSupply::kSaveSize);
    CSaveWriter out2(again.data(), again.size());
    ASSERT_TRUE(loaded->Save(out2));
    // Comparing whole blocks also covers the tables, which the puzzle word alone would not show.
    EXPECT_EQ(block, again);

    // After the first four bytes come four tables of 2048 bytes, 512 entries each: the flags are
    // the first, the weights the third, and the word follows at 8196.
    const size_t flags = 4, weights = 4 + 2 * 2048, wordAt = 4 + 4 * 2048;
    struct Damage {
        const char* what;
        std::function<void(std::vector<BYTE>&)> apply;
    };
    // Code 300 lies inside the 512 entries but is no letter: its flag is at 4 + 1200 and its
    // weight at 4100 + 1200. The percent sign fits a char and must be refused as well.
    const auto drawable = [&](int code) {
        // Captured by copy, because code is gone once drawable returns.
        return [=](std::vector<BYTE>& b) { b[flags + code * 4] = 1, b[weights + code * 4] = 5; };
    };
    const Damage damages[] = {
        {"a drawable code 300", drawable(300)},
        {"a drawable '%'", drawable('%')},
        {"a word with a digit", [&](std::vector<BYTE>& b) { b[wordAt + 2] = '7'; }},
        {"an unterminated word", [&](std::vector<BYTE>& b) { std::memset(b.data() + wordAt, 'A', 64); }},
    };
    for (const Damage& d : damages) {
        // A fresh copy each time, so every refusal has a single cause.
        std::vector<BYTE> bad = block;
        d.apply(bad);
        CSaveReader reader(bad.data(), bad.size());
        auto target = std::make_unique<CLetterSupply>();
        EXPECT_FALSE(target->Load(reader)) << d.what;
        // A refused load must not leave any of the damaged word in the supply.
        EXPECT_STREQ(target->GetPuzzleWord(), "") << d.what;
    }
}
