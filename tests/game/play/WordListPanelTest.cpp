// The target-word panel: which letter sets it accepts, the words' values,
// hints, the round-end reveal, drawing with the hint covers and their fade,
// and the saved block.
#include "game/play/WordListPanel.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SaveStream.h"
#include "libs/core/Random.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "tests/game/play/WordFixtures.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
const std::string kLetters = "ABCDEF";
// Not 0, 0, because a panel built at 0, 0 counts as a trial panel and gets no word values.
constexpr int kX = 658, kY = 300;

class WordListPanelTest : public ShellEngineFixture {
protected:
    // The globals have to be set before any Build, which works the word values out from them. With
    // 50 percent, the 88 letters of kFair give 44 to divide by.
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        m_pDictionary = std::make_unique<CFixtureDictionary>();
        m_pPanel = std::make_unique<CWordListPanel>();
        g_nLevel = 2;
        g_nGameTime = 10000;
        g_LevelParams.m_nPercent = 50;
        g_LevelParams.m_nPuzzleSize = 6;
        g_PieceMeter.Init(0, 0, 100, CMeter::kPieceMeter, 0.0f);
    }
    // The level and meter globals outlive the fixture, so they go back to their defaults here.
    // Otherwise the next test in the process would start with these settings. The base class is
    // torn down last.
    void TearDown() override
    {
        m_pDictionary.reset();
        g_PieceMeter = CMeter();
        g_LevelParams = CLevelParams();
        ShellEngineFixture::TearDown();
    }
    CWordListPanel& Panel() { return *m_pPanel; }
    // A panel of the fixture letters with this many words per length.
    bool BuildWith(const std::map<int, int>& perLength, int x = kX, int y = kY)
    {
        // Use replaces the whole fixture dictionary, so each call builds from exactly the given
        // numbers of words and nothing is left from the call before.
        CFixtureDictionary::Use(WordsOf(kLetters, perLength));
        return Panel().Build(kLetters.c_str(), 6, x, y);
    }
    // Groups are indexed by word length, so the list comes out shortest words first. The pointers
    // lead into the panel's own words, so they show its present state and should be fetched again
    // after a Build.
    std::vector<const CTargetWord*> AllWords() const
    {
        std::vector<const CTargetWord*> words;
        for (int length = 3; length < CWordListPanel::kGroups; ++length)
            for (int i = 0; i < m_pPanel->GetGroup(length).m_nCount; ++i)
                words.push_back(&m_pPanel->GetGroup(length).m_Words[i]);
        return words;
    }
    // Each letter position has its own flag, and any nonzero value counts as shown.
    static int Revealed(const CTargetWord& word)
    {
        int count = 0;
        for (uint32_t flag : word.m_nRevealed)
            count += flag != 0;
        return count;
    }

    std::unique_ptr<CFixtureDictionary> m_pDictionary;
    std::unique_ptr<CWordListPanel> m_pPanel;
};

// 8 + 8 + 4 + 2 = 22 words is just enough, since 21 are refused. They hold 24 + 32 + 20 + 12 = 88
// letters, the figure behind the value and drawing checks.
const std::map<int, int> kFair = {{3, 8}, {4, 8}, {5, 4}, {6, 2}};
}  // namespace

TEST_F(WordListPanelTest, BuildKeepsToTheLimits)
{
    struct Case {
        const char* what;
        std::map<int, int> perLength;
        int level;
        bool accepted;
    };
    // The cases for single groups keep 22 words or more, so the minimum total cannot be what
    // refuses them: 12 + 3 + 5 + 2 is still 22. The 556 pixels are 96 + 96 for the short words, 7
    // x 24 and 5 x 24 for the long ones, and 40 + 36 for the spacing. That height passes on level
    // 2 but not on level 1.
    const Case cases[] = {
        {"22 words", kFair, 2, true},
        {"21 words", {{3, 8}, {4, 8}, {5, 3}, {6, 2}}, 2, false},
        {"37 words", {{3, 12}, {4, 12}, {5, 9}, {6, 4}}, 2, false},
        {"13 three-letter words", {{3, 13}, {4, 8}, {5, 2}, {6, 2}}, 2, false},
        {"13 four-letter words", {{3, 8}, {4, 13}, {5, 2}, {6, 2}}, 2, false},
        {"3 four-letter words", {{3, 12}, {4, 3}, {5, 5}, {6, 2}}, 2, false},
        {"1 five-letter word", {{3, 10}, {4, 9}, {5, 1}, {6, 2}}, 2, false},
        {"no word of every letter", {{3, 8}, {4, 8}, {5, 6}}, 2, false},
        {"556 pixels on level 2", {{3, 8}, {4, 8}, {5, 7}, {6, 5}}, 2, true},
        {"556 pixels on level 1", {{3, 8}, {4, 8}, {5, 7}, {6, 5}}, 1, false},
        {"748 pixels", {{3, 4}, {4, 4}, {5, 18}, {6, 2}}, 2, false},
    };
    for (const Case& c : cases) {
        // The level has to be set before Build, because the height limit depends on it.
        g_nLevel = c.level;
        EXPECT_EQ(BuildWith(c.perLength), c.accepted) << c.what;
        // The same panel serves all cases, so a refused Build must also drop the groups an earlier
        // accepted one left behind.
        EXPECT_EQ(Panel().HasGroups(), c.accepted) << c.what;
    }
    // Null letters and letter counts of 2 and 17 are refused before word numbers matter.
    EXPECT_FALSE(Panel().Build(nullptr, 6, kX, kY));
    EXPECT_FALSE(Panel().Build("AB", 2, kX, kY));
    EXPECT_FALSE(Panel().Build("ABCDEF", 17, kX, kY));
}

TEST_F(WordListPanelTest, WordsAreListedInOrderWithTheirValues)
{
    ASSERT_TRUE(BuildWith(kFair));
    EXPECT_EQ(Panel().GetShortest(), 3);
    EXPECT_EQ(Panel().GetLongest(), 6);
    EXPECT_EQ(Panel().CountWords(), 22);
    EXPECT_EQ(Panel().CountLetters(), 8 * 3 + 8 * 4 + 4 * 5 + 2 * 6);
    // Eight short words fit in 96 pixels, while the five- and six-letter words take 24 each. The
    // four groups add 10 apiece and the three gaps between them 12, which makes 412.
    EXPECT_EQ(Panel().GetHeight(), 96 + 96 + 96 + 48 + 4 * 10 + 3 * 12);
    EXPECT_STREQ(Panel().GetGroup(3).m_Words[0].m_szWord, "ABC");
    EXPECT_STREQ(Panel().GetGroup(3).m_Words[1].m_szWord, "ABD");
    // 44 letters (half of 88) share 100 points x 36 pieces: base 82 + 1.
    EXPECT_EQ(Panel().GetWordValue("ABC"), 3 * 83);
    // Only the length decides the value, so a word that is not on the panel is priced too: 6 x 83
    // = 498. Lengths of 2 and 10 give 0.
    EXPECT_EQ(Panel().GetWordValue("ZZZZZZ"), 6 * 83);
    EXPECT_EQ(Panel().GetWordValue("AB"), 0);
    EXPECT_EQ(Panel().GetWordValue("ABCDEFGHIJ"), 0);
    // SetValues replaces the computed value per letter, so five letters are now worth 5 x 37 =
    // 185.
    Panel().SetValues(37);
    EXPECT_EQ(Panel().GetWordValue("ABCDE"), 185);

    int value = 0;
    EXPECT_TRUE(Panel().MarkFound("ABCDE", CWordListPanel::kFoundByPlayer, false, &value));
    EXPECT_EQ(value, 185);
    // Neither try matches a listed word. The second has five characters only through its trailing
    // blank, which is not trimmed. The found count therefore stays at 1.
    EXPECT_FALSE(Panel().MarkFound("FEDCB", CWordListPanel::kFoundByPlayer, false, &value));
    EXPECT_FALSE(Panel().MarkFound("ABCD ", CWordListPanel::kFoundByPlayer, false, &value));
    EXPECT_EQ(Panel().CountFound(), 1);
}

TEST_F(WordListPanelTest, PanelsWithoutAShareGetNoValues)
{
    g_LevelParams.m_nPercent = 0;  // no share of the letters: nothing to divide by
    ASSERT_TRUE(BuildWith(kFair));
    for (const CTargetWord* word : AllWords())
        EXPECT_EQ(word->m_nValue, 0u);
    g_LevelParams.m_nPercent = 50;
    ASSERT_TRUE(BuildWith(kFair, 0, 0));  // a trial panel
    EXPECT_EQ(Panel().GetWordValue("ABC"), 0);
    for (const CTargetWord* word : AllWords())
        EXPECT_EQ(word->m_nValue, 0u);
    // A trial panel opens no hint letters either, although it holds all 22 words.
    EXPECT_EQ(Panel().RevealHintLetters(false), 0);
}

TEST_F(WordListPanelTest, HintsNeverGiveAwayTheLastLetter)
{
    ASSERT_TRUE(BuildWith(kFair));
    Panel().MarkFound("ABC", CWordListPanel::kFoundByPlayer, false, nullptr);
    // One of the 22 words is already found. A call opens one letter in each open word, so it
    // returns 21.
    const int open = 21;
    EXPECT_EQ(Panel().RevealHintLetters(false), open);
    // A six-letter word needs five calls to reach its limit, so ten more calls are plenty. A found
    // word gets no hints and keeps 0 flags.
    for (int round = 0; round < 10; ++round)
        Panel().RevealHintLetters(false);
    for (const CTargetWord* word : AllWords()) {
        const int length = static_cast<int>(std::strlen(word->m_szWord));
        EXPECT_EQ(Revealed(*word), word->m_nFound ? 0 : length - 1) << word->m_szWord;
    }
    EXPECT_EQ(Panel().RevealHintLetters(false), 0);
}

TEST_F(WordListPanelTest, RoundEndRevealsOpenWordsShortestFirst)
{
    ASSERT_TRUE(BuildWith(kFair));
    Panel().MarkFound("ABC", CWordListPanel::kFoundByPlayer, false, nullptr);
    // The first argument is a point in game time, not a delay. The Update right after it comes 100
    // ms too early and must reveal nothing.
    Panel().StartReveal(g_nGameTime + 100, 50);
    Panel().Update();
    EXPECT_EQ(Panel().CountFound(), 1);
    std::vector<std::string> order;
    for (int frame = 0; frame < 400; ++frame) {
        g_nGameTime += 10;
        const int before = Panel().CountFound();
        Panel().Update();
        // Words are picked up in the frame in which the count grows. ABC keeps kFoundByPlayer and
        // so never enters the list, which leaves 21 entries. Words revealed in the same frame
        // would be noted in panel order.
        if (Panel().CountFound() > before)
            for (const CTargetWord* word : AllWords())
                if (word->m_nHow == CWordListPanel::kRevealedAtEnd &&
                    std::find(order.begin(), order.end(), word->m_szWord) == order.end())
                    order.push_back(word->m_szWord);
    }
    ASSERT_EQ(order.size(), 21u);
    EXPECT_EQ(order.front(), "ABD");
    EXPECT_EQ(order.back().size(), 6u);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1].size(), order[i].size());
    // Revealed words count as found, so the total reaches 22 although the player found only one.
    EXPECT_EQ(Panel().CountFound(), 22);
}

TEST_F(WordListPanelTest, DrawingPlacesPaneSeparatorsAndTilesAndCoversNewHints)
{
    for (const char* set : {"GAME_LETTERTILES_TAVELORE", "GAME_LETTERTILES_TAVELORERED", "GAME_LETTERTILES_TAVELOREBLUE"})
        MakeSet(set, {0, 1, 'A', 'B', 'C', 'D', 'E', 'F'}, 16, 22, [](int f) { return DWORD(0x10 * (f % 16)); });
    MakeSet("GAME_LAYOUTS_TAV", {2, 4}, 20, 4, [](int) { return 0x808080u; });
    // Registered under its name before any hint is opened, so that the cover sprites have the
    // logic that fades them.
    ASSERT_NE(GetLogicMgr(g_EngineCore)->Register(HintLetterFadeInLogic, "HintLetterFadeInLogic", 0), nullptr);
    ASSERT_TRUE(BuildWith(kFair));
    CObjectMgr* objects = GetObjectMgr(g_EngineCore);
    // Cleared before each Draw so that the count holds only what that call adds: 1 + 3 + 88 = 92
    // the first time.
    objects->Clear();
    Panel().Draw(true);
    const size_t letters = static_cast<size_t>(Panel().CountLetters());
    EXPECT_EQ(objects->GetCount(), 1 + 3 + letters) << "pane, three separators, one tile per letter";
    objects->Clear();
    Panel().SetHidden(true);
    Panel().Draw(true);
    EXPECT_EQ(objects->GetCount(), 1u) << "a hidden panel only erases itself";
    Panel().SetHidden(false);

    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    // With true the reveal itself brings up the covers, one for each of the 22 opened letters,
    // before Draw is called again.
    EXPECT_EQ(Panel().RevealHintLetters(true), 22);
    int covers = 0;
    // GetNextSprite takes no argument, so the position is kept in the manager and two such walks
    // must not be nested.
    for (CSprite* s = sprites->GetFirstSprite(); s; s = sprites->GetNextSprite())
        covers += s->GetId() == 1701;
    EXPECT_EQ(covers, 22);
    Panel().Draw(false);
    int after = 0;
    for (CSprite* s = sprites->GetFirstSprite(); s; s = sprites->GetNextSprite())
        after += s->GetId() == 1701;
    EXPECT_EQ(after, 22) << "a letter is covered once, when it is first shown";

    // Every cover fades out and is gone within 1550 ms.
    for (int step = 0; step < 170; ++step) {
        // 170 steps of 10 ms make 1700 ms, a little past the limit of 1550. Finished sprites are
        // purged before the walk, so only live ones are checked.
        g_nGameTime += 10;
        sprites->Update(false);
        sprites->PurgeDeleted();
        for (CSprite* s = sprites->GetFirstSprite(); s; s = sprites->GetNextSprite())
            if (s->drawFlags & DRAW_TRANSLUCENT) {
                EXPECT_GE(s->alpha, 0);
                EXPECT_LE(s->alpha, 255);
            }
    }
    EXPECT_EQ(sprites->GetCount(), 0u);
}

TEST_F(WordListPanelTest, SavedBlockRoundTripsAndRefusesDamage)
{
    ASSERT_TRUE(BuildWith(kFair));
    // A found word and some opened letters make sure that the block carries more than the state of
    // a fresh panel.
    Panel().MarkFound("ABE", CWordListPanel::kFoundByPlayer, false, nullptr);
    Panel().RevealHintLetters(false);
    std::vector<BYTE> block(CWordListPanel::kSaveSize);
    CSaveWriter out(block.data(), block.size());
    ASSERT_TRUE(Panel().Save(out));
    // The writer must be exactly full, so a saved field added or dropped without changing
    // kSaveSize shows up here.
    EXPECT_EQ(out.Room(), 0u);

    auto loaded = std::make_unique<CWordListPanel>();
    CSaveReader in(block.data(), block.size());
    ASSERT_TRUE(loaded->Load(in));
    // Saving the loaded panel again and comparing the bytes covers every saved field, including
    // those without a getter.
    std::vector<BYTE> again(CWordListPanel::kSaveSize);
    CSaveWriter out2(again.data(), again.size());
    ASSERT_TRUE(loaded->Save(out2));
    EXPECT_EQ(block, again);
    EXPECT_EQ(loaded->CountWords(), 22);
    EXPECT_EQ(loaded->GetWordValue("ABC"), 3 * 83);

    // Offsets: 32 bytes of panel fields, then per group 4 + 20 x 101 bytes.
    const size_t group3 = 32 + 3 * 2024;
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Each entry overwrites four bytes of a good block. A group starts with its count, so group3 +
    // 4 is the first word's text and its flags begin 17 bytes later. The value 0x44434241 lies in
    // memory as ABCD, four letters in the group for three.
    const Damage damages[] = {
        {"21 words in a group", group3, 21},
        {"a negative count", group3, 0xFFFFFFFFu},
        {"a word in group 2", 32 + 2 * 2024, 1},
        {"a word of the wrong length", group3 + 4, 0x44434241u},
        {"a revealed flag of 3", group3 + 4 + 17, 3},
        {"shortest not the first group", 0, 4},
        {"the round's reveal running", 20, 1},
    };
    for (const Damage& d : damages) {
        std::vector<BYTE> bad = block;
        std::memcpy(bad.data() + d.offset, &d.value, 4);
        CSaveReader reader(bad.data(), bad.size());
        // A fresh panel for each damage shows that a refused Load leaves no half-read groups
        // behind.
        auto target = std::make_unique<CWordListPanel>();
        EXPECT_FALSE(target->Load(reader)) << d.what;
        EXPECT_FALSE(target->HasGroups()) << d.what;
    }
    // One byte short is refused as well, and the panel keeps the 22 words it had.
    CSaveReader shortBlock(block.data(), block.size() - 1);
    EXPECT_FALSE(loaded->Load(shortBlock));
    EXPECT_EQ(loaded->CountWords(), 22);
}
