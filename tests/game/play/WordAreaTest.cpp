// The word area: building by clicks and keys, the submission pipeline with
// its refusals, points, multipliers and power-ups, the level bonus, the
// message strip's timing and the save block.
#include <cstring>
#include <string>
#include <vector>

#include "game/play/EndPanels.h"
#include "game/play/GameModeMgr.h"
#include "game/play/LetterSupply.h"
#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/RecordGame.h"
#include "game/play/SaveStream.h"
#include "game/play/Splash.h"
#include "game/play/WordListPanel.h"
#include "libs/core/ByteOrder.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/play/PlayRowFixture.h"

namespace {
// These tests drive the global word area the way play does: a row is dealt into g_LetterGrid, a
// word is spelled from its tiles, Update or SubmitWord runs, and the result is read back from
// globals such as the score, turns, meter and found words. Time is the test's own: g_nGameTime
// times the messages and freezes, while g_nFrameTime feeds the level clock at each Update. The
// fixture puts the shared globals back to known values before each test, and its helpers reach
// state that has no setter here, such as the count of accepted words.
class WordAreaTest : public PlayRowFixture {
protected:
    // The base fixture comes first, as the later lines overwrite globals. Twenty turns is the
    // figure the turn checks count from: 19 after a word in the main mode, 26 after two tiles of
    // three extra turns.
    void SetUp() override
    {
        PlayRowFixture::SetUp();
        g_nScore = 0;
        g_nTurns = 20;
        g_nFreeWords = 0;
        g_bPowerCheat = false;
        g_bDuelLost = false;
        ClearAllStatistics();
        // Tile kind 0 means a level without extra letters, so no test meets one from the draw
        // unless it sets another kind.
        g_LevelParams.m_nTileKind = 0;
        g_GameModeMgr.SetFreezeUntil(0);
        // The third argument is the gauge's maximum. The value may run past it until the meter
        // itself takes the fills off, which is why tests can read 11100 from a gauge of 1000.
        g_PieceMeter.Init(0, 0, 1000, CMeter::kPieceMeter, 0.0f);
    }
    // The area with its count of accepted words set, through its save block.
    void SetWordsAccepted(int words)
    {
        // The save block is an array of little-endian 32-bit words, and the accepted count is word
        // 10, at byte 40. Saving first keeps the other fields as they were. If the block's layout
        // changes, this offset must follow it. A failed ASSERT here leaves just this helper, and
        // the test goes on.
        std::vector<BYTE> block(CWordArea::kSaveSize);
        CSaveWriter out(block.data(), block.size());
        ASSERT_TRUE(g_WordArea.Save(out));
        WriteLe32(block.data() + 4 * 10, static_cast<uint32_t>(words));
        CSaveReader in(block.data(), block.size());
        ASSERT_TRUE(g_WordArea.Load(in));
    }
    // The row's first free tiles of the word, each given a power-up kind.
    void Mark(const char* letters, int kind)
    {
        // The second ASSERT stops a mark from silently replacing a kind that a tile already
        // carries. Mark before spelling, so that the word picks up the marked tiles.
        for (int i = 0; letters[i]; ++i) {
            int index = 0;
            ASSERT_TRUE(g_LetterGrid.FindTile(letters[i], false, false, &index));
            ASSERT_EQ(g_LetterGrid.GetTile(index)->m_nPowerup, 0u) << letters[i];
            g_LetterGrid.GetTile(index)->m_nPowerup = static_cast<uint32_t>(kind);
        }
    }
};
}  // namespace

TEST_F(WordAreaTest, LengthPointsFollowTheTable)
{
    // The edges of the table are here: null, empty and two letters score nothing, and from 12
    // letters on the value stays at 15000, as the 20-letter entry shows.
    const struct {
        const char* word;
        int points;
    } cases[] = {{nullptr, 0}, {"", 0}, {"AT", 0}, {"CAT", 300}, {"SEAT", 450}, {"TASTE", 750}, {"CASTLE", 1200},
                 {"SEATING", 1850}, {"ABCDEFGH", 2500}, {"ABCDEFGHI", 3500}, {"ABCDEFGHIJ", 5000},
                 {"ABCDEFGHIJK", 7500}, {"ABCDEFGHIJKL", 15000}, {"ABCDEFGHIJKLMNOPQRST", 15000}};
    for (const auto& c : cases)
        EXPECT_EQ(CWordArea::GetLengthScore(c.word), c.points) << (c.word ? c.word : "null");
}

TEST_F(WordAreaTest, TypedLettersTakeFreeTilesPowerupsFirstAndEachTileOnce)
{
    // Tiles 0 and 1 are both A, and the double sits on the second. The first typed A must
    // therefore take tile 1 although tile 0 stands before it; the second A gets tile 0, and a
    // third finds nothing free.
    Deal("AAB");
    g_LetterGrid.GetTile(1)->m_nPowerup = POWERUP_DOUBLE;
    EXPECT_TRUE(g_WordArea.AddTypedLetter('A'));
    EXPECT_EQ(g_WordArea.GetTileId(0), g_LetterGrid.GetTile(1)->m_nId);
    EXPECT_TRUE(g_WordArea.AddTypedLetter('A'));
    EXPECT_FALSE(g_WordArea.AddTypedLetter('A')) << "the row holds two A's";
    EXPECT_FALSE(g_WordArea.AddTypedLetter('Z'));
    EXPECT_FALSE(g_WordArea.AddTile(g_LetterGrid.GetTile(0), true, false)) << "a tile stands in the word once";
    EXPECT_FALSE(g_WordArea.AddTile(nullptr, true, false));
    EXPECT_EQ(Word(), "AA");
    EXPECT_EQ(g_WordArea.GetMultiplier(), 2);
    EXPECT_EQ(g_WordArea.GetLettersAdded(), 2);

    // The last letter added was tile 0, so that one is freed first; tile 1 stays in the word until
    // Clear. Removing from an empty word answers false.
    ASSERT_TRUE(g_WordArea.RemoveLastTile(true, false));
    EXPECT_EQ(g_LetterGrid.GetTile(0)->m_nInWord, 0u);
    g_WordArea.Clear(true);
    EXPECT_EQ(g_LetterGrid.GetTile(1)->m_nInWord, 0u);
    EXPECT_FALSE(g_WordArea.RemoveLastTile(true, false));
}

TEST_F(WordAreaTest, ALetterWhoseTileIsGoneIsDroppedAndNeverSticks)
{
    Deal("CAT");
    Spell("CAT");
    // A new Init of the row takes away the tiles whose ids the word still holds.
    ASSERT_TRUE(g_LetterGrid.Init(12, kRowX, kRowY));
    EXPECT_EQ(Word(), "") << "the word stops at the first tile gone";
    EXPECT_EQ(g_WordArea.GetMultiplier(), 1);
    // The answer is false because no tile could go back to the row, yet the letter is dropped all
    // the same: the count falls from 3 to 2. Without that, a word with a lost tile could not be
    // emptied by taking letters back.
    EXPECT_FALSE(g_WordArea.RemoveLastTile(true, true));
    EXPECT_EQ(g_WordArea.GetLetterCount(), 2);
    g_WordArea.Clear(true);
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0);
}

TEST_F(WordAreaTest, AClickInTheBoxTakesBackTheLastLetter)
{
    Deal("CATS");
    Spell("CATS");
    // The box reaches 161 pixels to each side of x 400 and 17 above and below y 313, edges
    // included: 239 and 561 hit, 238 misses, 330 hits, 331 misses. Three hits take the word from
    // four letters to one.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{239, 296, true}, {561, 330, true}, {238, 313, false}, {400, 331, false}, {400, 313, true}};
    int letters = 4;
    for (const auto& c : cases) {
        g_ptMouse = POINT{c.x, c.y};
        // The click flag is up for a single Update, so one click takes back one letter.
        g_bClicked = true;
        g_WordArea.Update();
        g_bClicked = false;
        letters -= c.inside ? 1 : 0;
        EXPECT_EQ(g_WordArea.GetLetterCount(), letters) << c.x << "," << c.y;
    }
}

TEST_F(WordAreaTest, SubmissionRefusesWhatIsNoNewWordAndChangesNothing)
{
    // SLAT goes into the dictionary as well as the list of bad words, so its refusal can come from
    // the offensive-word rule and not from being unknown.
    g_BadWords.Init();
    g_BadWords.AddWord("SLAT");
    g_Dictionary.AddWord("SLAT");
    SetOffensiveWordsAccepted(false);
    Deal("SEATLC");
    // EAT is the one found word from the start, so a total still at 1 after each case shows that
    // the refusal added nothing.
    g_FoundWords.AddWord("EAT");
    const struct {
        const char* what;
        const char* word;
        bool moving;
    } cases[] = {
        {"two letters, though listed", "AT", false}, {"not a word", "TCA", false}, {"found before", "EAT", false},
        {"an offensive word in the main mode", "SLAT", false}, {"a tile still sliding", "SEAT", true},
    };
    for (const auto& c : cases) {
        g_WordArea.Clear(true);
        Spell(c.word);
        // The shuffle sets the tiles sliding, and a 20 ms frame leaves them on their way. SEAT is
        // otherwise a good word, so the movement alone is what refuses it.
        if (c.moving) {
            g_LetterGrid.Shuffle();
            Frame(20);
            ASSERT_TRUE(g_LetterGrid.IsAnyTileMoving());
        }
        EXPECT_FALSE(g_WordArea.SubmitWord()) << c.what;
        EXPECT_EQ(Word(), c.word) << c.what << ": the word stays";
        EXPECT_EQ(g_nScore, 0) << c.what;
        EXPECT_EQ(g_WordArea.GetWordsAccepted(), 0) << c.what;
        EXPECT_EQ(g_FoundWords.GetTotal(), 1) << c.what;
        Run(1000);
    }
    g_BadWords.Term();
}

TEST_F(WordAreaTest, SevenLettersWithDoubleAndTripleScoreSixTimesAndLoseTheirPowerups)
{
    // Racing mode feeds the word's points straight to the meter and spends no turn, so score,
    // meter and level points can all be checked against one number. The double and the triple
    // multiply each other: 2 x 3 = 6, and 1850 x 6 = 11100.
    g_nGameMode = GM_RACING;
    Deal("SEATING");
    Mark("E", POWERUP_DOUBLE);
    Mark("N", POWERUP_TRIPLE);
    Spell("SEATING");
    EXPECT_EQ(g_WordArea.GetMultiplier(), 6);
    g_WordArea.Update();
    EXPECT_STREQ(g_WordArea.GetMessage(), "1,850 x 6 = 11,100 points");

    g_WordArea.Update();  // a level clock of one frame
    ASSERT_TRUE(g_WordArea.SubmitWord());
    EXPECT_EQ(g_nScore, 11100);
    EXPECT_EQ(g_LetterGrid.CountPowerups(), 0);
    EXPECT_EQ(g_PieceMeter.GetValue(), 11100);
    EXPECT_EQ(Word(), "");
    EXPECT_STREQ(g_WordArea.GetLastWord(), "SEATING");
    EXPECT_EQ(g_WordArea.GetLongestWord(), 7);
    EXPECT_TRUE(g_FoundWords.IsWord("SEATING"));
    EXPECT_EQ(g_nLevelPoints, 11100);
    EXPECT_EQ(g_nGameLetters, 7);
    EXPECT_FLOAT_EQ(g_fLevelAvgWordLength, 7.0f);
    EXPECT_EQ(g_nTurns, 20) << "only the main mode spends a turn";
    for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
        EXPECT_EQ(g_LetterGrid.GetTile(i)->m_nInWord, 0u);

    // Acceptance empties the word, so a second submission has nothing to take. The recall spells
    // SEATING again from the freed tiles, but the word now stands among the found ones and is
    // refused.
    EXPECT_FALSE(g_WordArea.SubmitWord()) << "an empty word";
    EXPECT_TRUE(g_WordArea.RecallLastWord());
    EXPECT_EQ(Word(), "SEATING");
    EXPECT_FALSE(g_WordArea.SubmitWord()) << "found already";
}

TEST_F(WordAreaTest, EachPowerupOfTheWordTakesEffect)
{
    g_nGameMode = GM_RACING;  // no new power-ups come in to blur the table
    // Deal moves the game clock on by 1500 ms. Each case sets the clock back to now - 1500 before
    // dealing, so every word is submitted at exactly now and the freeze times can be compared to
    // the millisecond.
    const DWORD now = g_nGameTime + 1500;  // after the deal
    const struct {
        const char* what;
        int kind;
        const char* tiles;
        int turns, freeWords;
        DWORD freezeBefore, freezeAfter;
        // One freeze tile is worth 10000 ms, added to the later of now and the running freeze's
        // end. Two tiles give now + 20000 from nothing and now + 25000 on top of a freeze ending
        // at now + 5000; one that ended at now - 5000 counts as none. Kinds on several tiles add
        // up: two tiles of three turns make 20 + 6 = 26.
        int rowTiles;
    } cases[] = {
        {"one extra turn", POWERUP_EXTRATURN, "S", 21, 0, 0, 0, 4},
        {"two extra turns", POWERUP_2EXTRATURNS, "S", 22, 0, 0, 0, 4},
        {"three extra turns, twice", POWERUP_3EXTRATURNS, "SE", 26, 0, 0, 0, 4},
        {"a free word", POWERUP_FREEHINT, "A", 20, 1, 0, 0, 4},
        {"two freezes from now", POWERUP_BLOCKERFREEZE, "SA", 20, 0, 0, now + 20000, 4},
        {"two freezes beyond a running one", POWERUP_BLOCKERFREEZE, "SA", 20, 0, now + 5000, now + 25000, 4},
        {"a freeze after an ended one", POWERUP_BLOCKERFREEZE, "S", 20, 0, now - 5000, now + 10000, 4},
        {"two extra letters", POWERUP_EXTRALETTER, "TE", 20, 0, 0, 0, 6},
    };
    g_LetterSupply.Reset();
    for (const auto& c : cases) {
        // SEAT is spelled in every case, so the row, the word area and the found words start
        // afresh; otherwise the second case would be refused as found before.
        ASSERT_TRUE(g_LetterGrid.Init(12, kRowX, kRowY));
        g_WordArea.Init(12, kAreaX, kAreaY);
        g_FoundWords.Clear();
        g_nTurns = 20;
        g_nFreeWords = 0;
        g_nGameTime = now - 1500;
        Deal("SEAT");
        ASSERT_EQ(g_nGameTime, now);
        g_GameModeMgr.SetFreezeUntil(c.freezeBefore);
        Mark(c.tiles, c.kind);
        Spell("SEAT");
        ASSERT_TRUE(g_WordArea.SubmitWord()) << c.what;
        EXPECT_EQ(g_nTurns, c.turns) << c.what;
        EXPECT_EQ(g_nFreeWords, c.freeWords) << c.what;
        if (c.kind == POWERUP_BLOCKERFREEZE) {
            EXPECT_EQ(g_GameModeMgr.GetFreezeUntil(), c.freezeAfter) << c.what;
        }
        EXPECT_EQ(g_LetterGrid.GetCount(), c.rowTiles) << c.what;
        // The first four tiles are the word's own. They must have lost the kind they were marked
        // with, while extra letters join the row behind them.
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(g_LetterGrid.GetTile(i)->m_nPowerup, static_cast<uint32_t>(c.kind)) << c.what;
        Sprites()->PurgeDeleted();
    }
}

TEST_F(WordAreaTest, DuelWordsBringNewPowerupsOfKindsTheRowLacks)
{
    // The duel mode with the power cheat on lets accepted words bring power-ups. Eight different
    // words are needed because a found word is refused.
    g_nGameMode = GM_WORDDUEL;
    g_bPowerCheat = true;
    Deal("SEAT");
    int given = 0;
    for (const char* word : {"SEAT", "EAST", "EATS", "TEAS", "SEA", "SAT", "TEA", "EAT"}) {
        const int before = g_LetterGrid.CountPowerups();
        Spell(word);
        ASSERT_TRUE(g_WordArea.SubmitWord()) << word;
        // A word that uses a power-up tile also spends that power-up, so the count can fall. A
        // word is counted here if power-ups are on the row afterwards and their number has not
        // dropped.
        given += g_LetterGrid.CountPowerups() > 0 && g_LetterGrid.CountPowerups() >= before ? 1 : 0;
        for (int kind = POWERUP_EXTRATURN; kind < kPowerupKinds; ++kind)
            EXPECT_LE(g_LetterGrid.CountKind(kind), 1) << word << ": one tile of a kind";
        EXPECT_EQ(g_LetterGrid.CountKind(POWERUP_EXTRALETTER), 0) << "the level deals no extra letters";
        EXPECT_FALSE(g_WordArea.IsExtraLetterDue());
    }
    EXPECT_GT(given, 0);

    // Tile 0 is the S, so spelling S puts the free word's tile into the word. The draw must look
    // at tiles in the word too, not just at those still free. Fifty draws are made because the
    // result varies, and the allowed kinds also leave out extra turns, which a duel has no use
    // for.
    g_LetterGrid.GetTile(0)->m_nPowerup = POWERUP_FREEHINT;
    g_WordArea.Clear(true);
    Spell("S");
    for (int i = 0; i < 50; ++i) {
        const int kind = g_WordArea.DrawPowerupKind();
        EXPECT_TRUE(kind == POWERUP_NONE || kind == POWERUP_DOUBLE || kind == POWERUP_TRIPLE ||
                    kind == POWERUP_BLOCKERFREEZE)
            << "no second free word while one is in the word: " << kind;
    }
    g_nGameMode = GM_MAIN;
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(g_WordArea.DrawPowerupKind(), POWERUP_BLOCKERFREEZE) << "no freeze outside the duel";
}

TEST_F(WordAreaTest, TheMainModeScoresByLengthButCountsAndFeedsTheTargetWordsValue)
{
    g_WordListPanel.Clear();
    for (const char* word : {"SEAT", "EAST", "TEA"})
        g_WordListPanel.AddWord(word);
    // Each letter of a listed word is worth 37 here, so SEAT counts 4 x 37 = 148 in the
    // statistics, while the score takes the 450 points of its length.
    g_WordListPanel.SetValues(37);
    Deal("SEAT");
    Spell("SEAT");
    ASSERT_TRUE(g_WordArea.SubmitWord());
    EXPECT_EQ(g_nScore, 450);
    EXPECT_EQ(g_nLevelPoints, 4 * 37) << "the statistics take the listed value";
    EXPECT_EQ(g_PieceMeter.GetValue(), g_WordListPanel.GetWordValue("SEAT"));
    EXPECT_EQ(g_WordListPanel.CountFound(), 1);
    EXPECT_EQ(g_nTurns, 19) << "a word spends a turn";

    Spell("SAT");
    ASSERT_TRUE(g_WordArea.SubmitWord());
    EXPECT_EQ(g_nLevelPoints, 4 * 37 + 300) << "an unlisted word counts its points";

    // Fallback letters that gave no panel: the meter takes the points, or the picture could never be won.
    g_WordListPanel.Clear();
    // The meter is compared with its value before the word, so this check stands apart from what
    // SEAT and SAT put in.
    const int meter = g_PieceMeter.GetValue();
    Spell("EAT");
    ASSERT_TRUE(g_WordArea.SubmitWord());
    EXPECT_EQ(g_PieceMeter.GetValue(), meter + 300);
}

TEST_F(WordAreaTest, TheMainModesBonusFollowsWordsFoundAndHintLetters)
{
    // 20 target words of 4 letters: 80 letters.
    g_WordListPanel.Clear();
    for (int i = 0; i < 20; ++i) {
        // The last two letters spell i in tens and units, ABAA to ABBJ, which makes twenty
        // different words of four letters.
        const char word[] = {'A', 'B', static_cast<char>('A' + i / 10), static_cast<char>('A' + i % 10), 0};
        ASSERT_TRUE(g_WordListPanel.AddWord(word));
    }
    g_LevelParams.m_nHints = 3;
    // The bonus is 10000 x words found / 20 x the share of letters not hinted, rounded down to 50
    // and at least 100. One hinted letter gives 10000 x 79/80 = 9875, so 9850; 7 words with 21
    // letters give 3500 x 59/80 = 2581, so 2550. All words with no letter shown double 10000 to
    // 20000, even if a hint was used up.
    const struct {
        const char* what;
        int words, hintsLeft, hintLetters, bonus;
    } cases[] = {
        {"every word, no hint", 20, 3, 0, 20000},
        {"95 % of the words, no hint", 19, 3, 0, 9500},
        {"every word after a hint that showed nothing", 20, 2, 0, 20000},
        {"every word, a quarter of the letters hinted", 20, 2, 20, 7500},
        {"one hinted letter, rounded down to 50", 20, 2, 1, 9850},
        {"7 of 20 with hints", 7, 1, 21, 2550},
        {"no word", 0, 3, 0, 100},
        {"more hinted letters than listed", 10, 0, 90, 100},
    };
    for (const auto& c : cases) {
        SetWordsAccepted(c.words);
        g_nHintsLeft = c.hintsLeft;
        g_nLevelHintLetters = c.hintLetters;
        EXPECT_EQ(g_WordArea.GetLevelBonus(), c.bonus) << c.what;
        // The headline is chosen apart from the bonus, so the two could disagree; the perfect one
        // must appear exactly when the bonus is 20000.
        int size = 0;
        const std::string perfect = GetText("ZUS_EOL_MAX_CONGRATS", "ZUS_EOL_MAX_CONGRATS");
        EXPECT_EQ(ChooseLevelEndHeadline(&size) == perfect, c.bonus == 20000) << c.what << ": the headline says the same";
    }
    g_WordListPanel.Clear();
    SetWordsAccepted(0);
    g_nHintsLeft = 0;
    EXPECT_EQ(g_WordArea.GetLevelBonus(), 100) << "a panel without words divides by nothing";
}

TEST_F(WordAreaTest, TheDuelsBonusFollowsPuzzleSizeClockAndAverageLength)
{
    g_nGameMode = GM_WORDDUEL;
    // The bonus is Q times the average word length cubed, where Q is 60 seconds per unit of puzzle
    // size less the whole seconds played, divided by 4. In the first case that is 60 x 125 = 7500.
    // Size 10 at clock 0 gives 150 x 1728 = 259200, which the upper limit cuts to 25000.
    const struct {
        int size;
        DWORD clock;
        float average;
        bool lost;
        int bonus;
    } cases[] = {
        {6, 120000, 5.0f, false, 7500},  // Q = (360 - 120) / 4 = 60
        {6, 120999, 5.0f, false, 7500},  // whole seconds only
        {6, 100000, 4.5f, false, 5900},  // Q = 65, trunc(65 x 91.125) = 5923, down to 5900
        {1, 120000, 3.0f, false, 500},   // Q below 1 becomes 1, the bonus at least 500
        {10, 0, 12.0f, false, 25000},    // at most 25000
        {6, 120000, 5.0f, true, 0},      // the blocker won
    };
    for (const auto& c : cases) {
        // Init sets the level clock back to zero, so the single Update below, with the case's
        // clock as its frame time, makes the level clock exactly that long. Without it the cases
        // would add up.
        g_WordArea.Init(12, kAreaX, kAreaY);
        g_LevelParams.m_nPuzzleSize = c.size;
        g_fLevelAvgWordLength = c.average;
        g_bDuelLost = c.lost;
        g_nFrameTime = c.clock;
        g_WordArea.Update();
        ASSERT_EQ(g_WordArea.GetLevelClock(), c.clock);
        EXPECT_EQ(g_WordArea.GetLevelBonus(), c.bonus) << c.size << " " << c.clock;
    }
    g_nGameMode = GM_RACING;
    EXPECT_EQ(g_WordArea.GetLevelBonus(), 0);
    g_nGameMode = GM_WORDDUEL;
    g_WordArea.Reset();
    EXPECT_EQ(g_WordArea.GetLevelBonus(), 0);
}

TEST_F(WordAreaTest, ATimedMessageHoldsTheStripUntilItsHideTime)
{
    Deal("SEAT");
    g_WordArea.ShowMessageText("Hold on", 0, 3000, 0, 0);
    EXPECT_TRUE(g_WordArea.IsMessageShowing());
    Spell("SEA");
    g_WordArea.Update();
    EXPECT_STREQ(g_WordArea.GetMessage(), "Hold on") << "the points line cannot replace it";
    // A second timed message does not push out the first either; it is turned away while Hold on
    // still has time to run.
    g_WordArea.ShowMessageText("Other", 0, 1000, 0, 0);
    EXPECT_STREQ(g_WordArea.GetMessage(), "Hold on");

    g_nGameTime += 3000;
    g_WordArea.Update();
    EXPECT_STREQ(g_WordArea.GetMessage(), "");
    // SEA still stands in the word, but the expired message left the strip empty. The redraw
    // request makes the next Update write the points line, 300 for three letters.
    g_WordArea.RequestRedraw();
    g_WordArea.Update();
    EXPECT_STREQ(g_WordArea.GetMessage(), "300 points");

    // The second argument is a delay: the message counts as showing once 500 ms have passed, not
    // from the call.
    g_WordArea.ShowMessageText("Later", 500, 0, 0, 0);
    EXPECT_FALSE(g_WordArea.IsMessageShowing());
    g_nGameTime += 500;
    g_WordArea.Update();
    EXPECT_TRUE(g_WordArea.IsMessageShowing());
}

TEST_F(WordAreaTest, AMessageWithFadesIsCoveredAndClearedByItsFadeOut)
{
    MakeSet("GAME_WORDAREA_ERASE_MESSAGE", {1, 2, 3}, 460, 24, [](int) { return 0x202020u; });
    // Over time: the cover opens during the first 500 ms and is gone at 600; the hide time falls
    // at 2000, so at 2100 the cover is back. The text stays beneath it at 2400 and is cleared once
    // the 500 ms of fade-out are over, as seen at 2700.
    g_WordArea.ShowMessageText("Fading", 0, 2000, 500, 500);
    EXPECT_EQ(CountSprites(3202), 1) << "the cover fades in over the text";
    Run(600);
    Sprites()->PurgeDeleted();
    EXPECT_EQ(CountSprites(3202), 0);
    Run(1500);
    g_WordArea.Update();
    EXPECT_EQ(CountSprites(3202), 1) << "the cover closes again";
    Run(300);
    EXPECT_STREQ(g_WordArea.GetMessage(), "Fading");
    Run(300);
    EXPECT_STREQ(g_WordArea.GetMessage(), "");
}

TEST_F(WordAreaTest, TheSaveBlockRoundTripsInItsSizeAndRefusesBadCounts)
{
    Deal("SEAT");
    Spell("EAT");
    g_WordArea.ShowMessageText("Saved", 0, 4000, 0, 0);
    g_WordArea.SetHideAtNextWord(true);
    g_nFrameTime = 1234;
    g_WordArea.Update();
    // The buffer is four bytes too long on purpose. Four bytes of room left after Save prove that
    // it wrote exactly kSaveSize, a size that saved games depend on.
    std::vector<BYTE> block(CWordArea::kSaveSize + 4);
    CSaveWriter out(block.data(), block.size());
    ASSERT_TRUE(g_WordArea.Save(out));
    EXPECT_EQ(out.Room(), 4u) << "the block is 432 bytes";

    g_WordArea.Reset();
    CSaveReader in(block.data(), CWordArea::kSaveSize);
    ASSERT_TRUE(g_WordArea.Load(in));
    EXPECT_EQ(Word(), "EAT");
    EXPECT_EQ(g_WordArea.GetLevelClock(), 1234u);
    EXPECT_STREQ(g_WordArea.GetMessage(), "Saved");
    EXPECT_EQ(g_WordArea.GetLettersAdded(), 3);
    EXPECT_EQ(g_WordArea.GetX(), kAreaX);

    // Word offsets: 6 most letters, 9 letter count, 10 words accepted.
    for (const auto& [word, value] : std::vector<std::pair<int, uint32_t>>{{6, 21}, {9, 21}, {9, 0xFFFFFFFF}, {10, 0xFFFFFFFF}}) {
        // Each round spoils one word of a fresh copy, so the refusal has a single cause: 21 is
        // more letters than the area takes, and 0xFFFFFFFF reads as -1. A refused Load must leave
        // the area as it was, hence the check that EAT still stands.
        std::vector<BYTE> bad = block;
        WriteLe32(bad.data() + 4 * word, value);
        CSaveReader badIn(bad.data(), CWordArea::kSaveSize);
        EXPECT_FALSE(g_WordArea.Load(badIn)) << word;
        EXPECT_EQ(Word(), "EAT") << word;
    }
}

TEST_F(WordAreaTest, TheFreeWordSpellsTheLongestNewWordAndTheHintWordANewShortOne)
{
    // The row holds SEATING backwards, so the final order of the row shows that the free word also
    // moves its tiles into reading order.
    Deal("GNITAES");
    g_WordArea.PlayFreeWord();
    EXPECT_EQ(Word(), "") << "the free word drops in letter by letter";
    Run(3000);
    EXPECT_EQ(Word(), "SEATING");
    EXPECT_EQ(RowLetters(), "SEATING");

    // With SEATING marked as found, the search falls to the next length the dictionary offers for
    // these letters, which is four.
    g_FoundWords.AddWord("SEATING");
    g_WordArea.PlayFreeWord();
    Run(3000);
    EXPECT_EQ(Word().size(), 4u) << "the longest word not yet found";

    // The hint word is in place as soon as the call returns, with no time to run. Ten calls are
    // made because the choice may differ, and each replaces the word before it.
    for (int i = 0; i < 10; ++i) {
        g_WordArea.PlayHintWord();
        const std::string hint = Word();
        EXPECT_GE(hint.size(), 3u);
        EXPECT_LE(hint.size(), 6u);
        EXPECT_TRUE(g_Dictionary.IsWord(hint.c_str())) << hint;
        EXPECT_FALSE(g_FoundWords.IsWord(hint.c_str())) << hint;
    }
}

TEST_F(WordAreaTest, AnAcceptedWordSplashesOverTwoRowsOneColumnPerLetter)
{
    Deal("SEAT");
    Spell("SEA");
    ASSERT_TRUE(g_WordArea.SubmitWord());
    std::vector<POINT> points;
    // The splashes are compared in the order of the sprite list: the upper row from left to right,
    // then the lower. The column step is 83 / 3 = 27 in whole pixels, giving 363, 390 and 417.
    for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite())
        if (s->GetId() == 2401)
            points.push_back(POINT{s->x, s->y});
    // The rectangle (400 - 45 + 8, 303) to (445, 323): 83 wide, columns 27 apart.
    const std::vector<std::pair<int, int>> expected = {{363, 303}, {390, 303}, {417, 303},
                                                       {363, 323}, {390, 323}, {417, 323}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].first) << i;
        EXPECT_EQ(points[i].y, expected[i].second) << i;
    }
    EXPECT_EQ(SplashGrid(RECT{0, 0, 99, 9}, 1, 1), 1);
    // No columns means no splashes and an answer of 0, instead of a division by zero for the step.
    EXPECT_EQ(SplashGrid(RECT{0, 0, 99, 9}, 0, 3), 0);
}

TEST_F(WordAreaTest, TheBoxIsDrawnFromItsEmptyFrameAtItsCentre)
{
    // Frame 0 is the empty box and frame 1 gets another colour, so a box drawn from the wrong
    // frame shows at once. Both are 340 by 50, so the hotspot of either one gives the same corner.
    MakeSet("GAME_WORDAREA_ERASE", {0}, 340, 50, [](int) { return 0x3050A0u; });
    MakeSet("GAME_WORDAREA_ERASE", {1}, 340, 50, [](int) { return 0xFF0000u; });
    Deal("SEAT");
    Spell("SEAT");
    g_WordArea.Draw();
    const CImage* box = Sets()->FindSet("GAME_WORDAREA_ERASE")->GetImage(1);
    const int left = kAreaX - box->GetHotspotX(), top = kAreaY - box->GetHotspotY();
    // Both surfaces are checked just inside two opposite corners, clear of the letters, and one
    // pixel outside the box, where its colour must not reach.
    for (CDirSurf* surface : {Back(), Work()}) {
        EXPECT_EQ(PixelAt(surface, left + 1, top + 1), 0x3050A0u) << "the working copy starts from the empty box";
        EXPECT_EQ(PixelAt(surface, left + 338, top + 48), 0x3050A0u);
        EXPECT_NE(PixelAt(surface, left - 1, top - 1), 0x3050A0u);
    }
}

TEST_F(WordAreaTest, SubmitIsOfferedOnlyForAWordASubmissionWouldTake)
{
    CPlayState screen;
    CZubGuiControl submit;
    ASSERT_TRUE(submit.Init(CONTROL_SUBMIT, 0, 0, 10, 10, 0, 0));
    ASSERT_TRUE(screen.GetControlList()->AddControl(&submit, false));
    // Update finds the submit control through the global play state, so the test's own screen
    // stands in for it.
    g_pPlayState = &screen;
    Deal("SEATC");
    g_FoundWords.AddWord("EAT");
    // SEAT comes twice, so the step alone makes the difference: the same good word is not offered
    // while a tip is up.
    const struct {
        const char* word;
        int step;
        bool offered;
    } cases[] = {{"SEAT", PLAYSTEP_PLAYING, true},  {"SEAT", PLAYSTEP_TIP, false}, {"TCA", PLAYSTEP_PLAYING, false},
                 {"EAT", PLAYSTEP_PLAYING, false}, {"AT", PLAYSTEP_PLAYING, false},  {"", PLAYSTEP_PLAYING, false}};
    for (const auto& c : cases) {
        g_WordArea.Clear(true);
        Spell(c.word);
        g_nPlayStep = c.step;
        g_WordArea.Update();
        EXPECT_EQ(!submit.HasState(GUI_DISABLED), c.offered) << c.word << " in step " << c.step;
    }
    // Both objects are local. The global pointer is cleared and the control leaves the list before
    // they are destroyed, or each would leave a dangling pointer behind.
    g_pPlayState = nullptr;
    screen.GetControlList()->RemoveControl(&submit);
}

TEST_F(WordAreaTest, ExtraLettersFallDueByTheLevelsTileKindAndThePlayersShareOfThePicture)
{
    MakeSet("GAME_PUZZLEVIEW_SPRITE", {1}, 320, 240, [](int) { return 0x203040u; });
    MakeSet("GAME_PUZZLEVIEW_PICTURE", {1}, 320, 240, [](int) { return 0x405060u; });
    ASSERT_TRUE(g_PuzzleView.Init(100, 100, CPuzzleView::kPlayerVariant));
    CImageSetMgr* sets = Sets();
    // Ten by ten pieces make one piece one percent, so setShare can hit thresholds such as 34 and
    // 35 exactly by giving the player that many pieces.
    ASSERT_TRUE(g_PuzzleView.GetGrid().Build(Display(), sets->GetImage("GAME_PUZZLEVIEW_SPRITE", 1),
                                             sets->GetImage("GAME_PUZZLEVIEW_PICTURE", 1), 10, 10));
    const auto setShare = [](int percent) {
        for (int i = 0; i < 100; ++i)
            g_PuzzleView.GetGrid().SetPieceState(i % 10, i / 10, i < percent ? PIECE_PLAYER : PIECE_COVERED, false);
        ASSERT_EQ(g_PuzzleView.GetPercent(PIECE_PLAYER), percent);
    };
    g_nGameMode = GM_WORDDUEL;
    Deal("SEAT");
    // Kind 1 gives one extra letter, from half the picture. Kind 2 gives two, the first from 35
    // percent and the second from 70. A letter still on the row holds back the next one whatever
    // the share.
    const struct {
        const char* what;
        int tileKind, share;
        bool onRow;
        int givenBefore;  // extra letters the level gave before
        bool due;
    } cases[] = {
        {"no extra letters in this level", 0, 90, false, 0, false},
        {"kind 1 below half the picture", 1, 49, false, 0, false},
        {"kind 1 at half", 1, 50, false, 0, true},
        {"kind 2 from 35", 2, 35, false, 0, true},
        {"kind 2 below 35", 2, 34, false, 0, false},
        {"one on the row already", 1, 80, true, 0, false},
        {"kind 1 gives one only", 1, 90, false, 1, false},
        {"kind 2's second from 70", 2, 70, false, 1, true},
        {"kind 2's second below 70", 2, 69, false, 1, false},
        {"kind 2 gives two only", 2, 90, false, 2, false},
    };
    for (const auto& c : cases) {
        // Init also forgets how many extra letters the level gave, so the count starts at zero for
        // each case.
        g_WordArea.Init(12, kAreaX, kAreaY);
        g_LevelParams.m_nTileKind = c.tileKind;
        // The level's earlier extra letters, given through the new-power-up rule at a full share.
        int given = 0;
        // A word may bring another power-up or none, so SEAT is submitted until enough extra
        // letters have come, with 200 tries as the limit. The found words are cleared each time,
        // or the second SEAT would be refused. Each extra letter counted is taken off its tile, as
        // one left on the row would block the next.
        for (int tries = 0; given < c.givenBefore && tries < 200; ++tries) {
            setShare(100);
            g_bPowerCheat = true;
            g_FoundWords.Clear();
            Spell("SEAT");
            ASSERT_TRUE(g_WordArea.SubmitWord());
            for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
                if (g_LetterGrid.GetTile(i)->m_nPowerup == POWERUP_EXTRALETTER) {
                    ++given;
                    g_LetterGrid.GetTile(i)->m_nPowerup = POWERUP_NONE;
                }
        }
        ASSERT_EQ(given, c.givenBefore) << c.what;
        g_bPowerCheat = false;
        // Power-ups left from the loop above are wiped, so that the case's own tile 0 alone
        // decides whether an extra letter is on the row.
        for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
            g_LetterGrid.GetTile(i)->m_nPowerup = POWERUP_NONE;
        g_LetterGrid.GetTile(0)->m_nPowerup = c.onRow ? POWERUP_EXTRALETTER : POWERUP_NONE;
        setShare(c.share);
        EXPECT_EQ(g_WordArea.IsExtraLetterDue(), c.due) << c.what;
    }
    g_nGameMode = GM_RACING;
    EXPECT_FALSE(g_WordArea.IsExtraLetterDue()) << "never in racing";
    g_PuzzleView.Release();
}

TEST_F(WordAreaTest, RacingWordsGoIntoTheRecordingWithThePiecesTheyEarn)
{
    g_nGameMode = GM_RACING;
    g_RecordGame.New("Player");
    ASSERT_NE(g_RecordGame.AddRound("SEATC", 6, 6, 250), nullptr);
    // The gauge holds 250 and starts at 100. SEAT brings it to 550, which passes the maximum
    // twice, so two pieces are recorded; the value stays at 550 because the meter has not yet run
    // to drop its fills.
    g_PieceMeter.Init(0, 0, 250, CMeter::kPieceMeter, 0.0f);
    g_PieceMeter.SetValue(100);
    Deal("SEATC");
    g_nFrameTime = 4321;
    g_WordArea.Update();
    Spell("SEAT");
    ASSERT_TRUE(g_WordArea.SubmitWord());
    const CRecordRound* round = g_RecordGame.GetLastRound();
    ASSERT_EQ(round->m_nEntries, 1);
    EXPECT_STREQ(round->m_Entries[0].m_szWord, "SEAT");
    EXPECT_EQ(round->m_Entries[0].m_nTime, 4321u) << "the level clock";
    EXPECT_EQ(round->m_Entries[0].m_nPieces, 2u) << "(100 + 450) / 250";
    EXPECT_EQ(g_PieceMeter.GetValue(), 550);

    // Quick words find the gauge still holding fills that earlier words
    // brought (a full one waits 200 ms for its drop): each piece counts once.
    const struct {
        const char* what;
        int value;
        const char* word;
        uint32_t pieces;
    } quick[] = {{"two fills still to show", 550, "CAT", 1}, {"a full gauge before its drop", 250, "TEA", 1}};
    // The pieces are the fills after the word less those already there: 550 + 300 = 850 holds
    // three fills against two before, and 250 + 300 = 550 holds two against one. Each word earns
    // one.
    for (const auto& q : quick) {
        g_PieceMeter.SetValue(q.value);
        Spell(q.word);
        ASSERT_TRUE(g_WordArea.SubmitWord()) << q.word;
        EXPECT_EQ(round->m_Entries[round->m_nEntries - 1].m_nPieces, q.pieces) << q.what;
    }

    // A maximum of 0 must not be divided by. EAT is the round's fourth word, after SEAT, CAT and
    // TEA, so its entry has index 3.
    g_PieceMeter.Init(0, 0, 0, CMeter::kPieceMeter, 0.0f);
    Spell("EAT");
    ASSERT_TRUE(g_WordArea.SubmitWord());
    EXPECT_EQ(round->m_Entries[3].m_nPieces, 0u) << "a meter without a maximum earns nothing";
    g_RecordGame.Reset();
}
