// The letter row: layout, dealing, shuffling and rearranging rules, the tile
// logics on the game clock (arrival, clicks, leaving, overlays, highlight)
// and the save block with its checks.
#include <algorithm>
#include <string>
#include <vector>

#include "game/play/SaveStream.h"
#include "libs/core/ByteOrder.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "game/play/LogicSteps.h"
#include "tests/game/play/PlayRowFixture.h"

namespace {
class LetterGridTest : public PlayRowFixture {
protected:
    // A point inside the tile's sprite.
    static POINT Inside(const CSprite* s)
    {
        // The sprite's position is its hotspot, so taking the hotspot off gives the top left
        // corner, and 5 px more lands within the image. With x at 400 and a hotspot of 20, the
        // point is at 385.
        return POINT{s->x - s->m_pImage->GetHotspotX() + 5, s->y - s->m_pImage->GetHotspotY() + 5};
    }
    void ClickTile(int slot)
    {
        // The slot leads to the tile and the tile's id to its sprite, so the click lands where the
        // sprite is now, even if the tile is still on its way to the slot.
        const CSprite* s = TileSprite(g_LetterGrid.GetTile(slot)->m_nId);
        ASSERT_NE(s, nullptr);
        const POINT p = Inside(s);
        Click(p.x, p.y);
    }
    // True when each tile's sprite stands exactly on its slot. A tile without a sprite gives
    // false, and an empty row gives true.
    static bool AllAtSlots()
    {
        for (int i = 0; i < g_LetterGrid.GetCount(); ++i) {
            int x = 0, y = 0;
            g_LetterGrid.GetSlotPosition(i, &x, &y);
            const CSprite* s = TileSprite(g_LetterGrid.GetTile(i)->m_nId);
            if (!s || s->x != x || s->y != y)
                return false;
        }
        return true;
    }
};
}  // namespace

TEST_F(LetterGridTest, SlotsCentreOnTheRowAndFollowTheCount)
{
    // Up to 7 tiles stand 50 px apart around x 400: 7 tiles start at 400 - 3 * 50 = 250, and 2
    // tiles at 400 - 25 = 375. With 8 tiles the gap shrinks to 46, so the row runs from 239 to 239
    // + 7 * 46 = 561; with 12 it is 29, from 240 to 559.
    struct Case {
        int count, slot, x;
    } cases[] = {{7, 0, 250}, {7, 1, 300}, {7, 6, 550}, {1, 0, 400}, {2, 0, 375}, {2, 1, 425}, {8, 0, 239},
                 {8, 7, 561}, {12, 0, 240}, {12, 11, 559}};
    for (const Case& c : cases) {
        ASSERT_TRUE(g_LetterGrid.Init(12, 400, 402));
        for (int i = 0; i < c.count; ++i)
            g_LetterGrid.AddTile('A', 0);
        int x = 0, y = 0;
        EXPECT_TRUE(g_LetterGrid.GetSlotPosition(c.slot, &x, &y));
        EXPECT_EQ(x, c.x) << c.count << " tiles, slot " << c.slot;
        EXPECT_EQ(y, 402);
    }
    // The last case left 12 tiles in the row, so 12 is the first slot past the end. The outputs
    // may be null here.
    EXPECT_FALSE(g_LetterGrid.GetSlotPosition(12, nullptr, nullptr));
    EXPECT_FALSE(g_LetterGrid.GetSlotPosition(-1, nullptr, nullptr));
    EXPECT_FALSE(g_LetterGrid.Init(21, 400, 402));
}

// Tiles stand 50 px apart while the row fits its width and close up evenly
// once more have come (a "+" tile), never leaving it.
TEST_F(LetterGridTest, ARowKeepsWithinItsWidthAsTilesCome)
{
    for (int width : {CLetterGrid::kTrayRowWidth, CLetterGrid::kRacingRowWidth}) {
        ASSERT_TRUE(g_LetterGrid.Init(12, 400, 402, width));
        // The row is not set up again between counts: each new tile must move the slots of those
        // already there, so they are all measured afresh.
        for (int count = 1; count <= 12; ++count) {
            g_LetterGrid.AddTile('A', 0);
            std::vector<int> xs;
            for (int slot = 0; slot < count; ++slot) {
                int x = 0;
                ASSERT_TRUE(g_LetterGrid.GetSlotPosition(slot, &x, nullptr));
                xs.push_back(x);
            }
            // Slot positions are tile middles, so half a tile is added at each end to compare the
            // outer edges with the row's width.
            const int half = CLetterGrid::kTileWidth / 2;
            EXPECT_GE(xs.front() - half, 400 - width / 2) << count << " tiles in " << width;
            EXPECT_LE(xs.back() + half, 400 + width / 2) << count << " tiles in " << width;
            // A row of n tiles has n - 1 gaps plus one whole tile. While that sum is within the
            // width the full pitch must hold, and past it the pitch must be smaller.
            const bool fits = (count - 1) * CLetterGrid::kSlotPitch + CLetterGrid::kTileWidth <= width;
            // Starting at 1 means a single tile is not compared, so xs[1] is read only when it
            // exists.
            for (int i = 1; i < count; ++i) {
                EXPECT_EQ(xs[i] - xs[i - 1], xs[1] - xs[0]) << "evenly: " << count << " tiles in " << width;
                if (fits)
                    EXPECT_EQ(xs[i] - xs[i - 1], CLetterGrid::kSlotPitch) << count << " tiles in " << width;
                else
                    EXPECT_LT(xs[i] - xs[i - 1], CLetterGrid::kSlotPitch) << count << " tiles in " << width;
            }
        }
    }
}

TEST_F(LetterGridTest, AFullRowRefusesATileAndMakesNoSprite)
{
    // 20 is the largest slot count; the test above shows Init refusing 21.
    ASSERT_TRUE(g_LetterGrid.Init(20, 400, 402));
    // Starting from 0 also requires the first id to be above 0.
    uint32_t lastId = 0;
    for (int i = 0; i < 20; ++i) {
        const CLetterTile* tile = g_LetterGrid.AddTile('A' + i, 0);
        ASSERT_NE(tile, nullptr);
        EXPECT_GT(tile->m_nId, lastId) << "ids grow by one per tile";
        lastId = tile->m_nId;
    }
    // Counted before the refused call, so a sprite made and then left behind by it would show.
    const int sprites = CountSprites(SPRITE_LETTER_TILE);
    EXPECT_EQ(g_LetterGrid.AddTile('Z', 0), nullptr);
    EXPECT_EQ(CountSprites(SPRITE_LETTER_TILE), sprites);
    EXPECT_EQ(g_LetterGrid.GetCount(), 20);
}

TEST_F(LetterGridTest, TilesComeInFromTheirModesSideOneAfterAnotherAndSettleOnTheirSlots)
{
    for (int mode : {GM_MAIN, GM_WORDDUEL}) {
        // The mode must be set before the tiles are added, since it decides the side they start
        // from: x 850 in a word duel, x -50 in the main game.
        g_nGameMode = mode;
        ASSERT_TRUE(g_LetterGrid.Init(12, 400, 402));
        const CLetterTile* first = g_LetterGrid.AddTile('C', 0);
        const CLetterTile* second = g_LetterGrid.AddTile('A', 500);
        EXPECT_EQ(TileSprite(first->m_nId)->x, mode == GM_WORDDUEL ? 850 : -50);
        EXPECT_EQ(TileSprite(second->m_nId)->m_nDepth, (2 + 140) * 5);
        EXPECT_EQ(CountSprites(SPRITE_TILE_SHADOW), 2) << "each tile brings its shadow";
        // 300 ms falls inside the second tile's 500 ms delay, so one tile is moving and the other
        // still stands at its start. The 1500 ms that follow are enough for both to arrive.
        Run(300);
        EXPECT_NE(TileSprite(first->m_nId)->x, mode == GM_WORDDUEL ? 850 : -50) << "the first is on its way";
        EXPECT_EQ(TileSprite(second->m_nId)->x, mode == GM_WORDDUEL ? 850 : -50) << "the second still waits";
        EXPECT_TRUE(g_LetterGrid.IsAnyTileMoving());
        Run(1500);
        EXPECT_TRUE(AllAtSlots());
        EXPECT_FALSE(g_LetterGrid.IsAnyTileMoving());
        Sprites()->PurgeDeleted();
    }
}

TEST_F(LetterGridTest, ShuffleNeedsFourRestingTilesAndKeepsTheLetters)
{
    Deal("CAT");
    g_LetterGrid.Shuffle();
    EXPECT_EQ(RowLetters(), "CAT");
    EXPECT_FALSE(g_LetterGrid.IsAnyTileMoving()) << "three tiles never shuffle";

    // Added with no delay and given a single frame, the fourth tile is still travelling. The row
    // now has enough tiles, so the movement is what stops the shuffle.
    g_LetterGrid.AddTile('S', 0);
    Frame(20);
    ASSERT_TRUE(g_LetterGrid.IsAnyTileMoving());
    g_LetterGrid.Shuffle();
    EXPECT_EQ(RowLetters(), "CATS") << "no shuffle while a tile moves";

    Deal("EDRL");
    std::string before = RowLetters(), after = before;
    // A shuffle may by chance give the same order again, so up to five are tried. The run after
    // each lets the tiles come to rest, without which the next shuffle would be refused.
    for (int attempt = 0; attempt < 5 && after == before; ++attempt) {
        g_LetterGrid.Shuffle();
        after = RowLetters();
        Run(1000);
    }
    EXPECT_NE(after, before);
    // Sorting both strings takes the order out of the comparison, so a lost, doubled or changed
    // letter would show.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(AllAtSlots()) << "every tile glides to its new slot";
}

TEST_F(LetterGridTest, ArrangeWordPutsTheWordFirstAndSpellsItInOneLetterAtATime)
{
    Deal("TEXSAT");
    // TEXSAT holds every letter of TASTE plus an X, so the word fills slots 0 to 4 and the X is
    // left in slot 5. Only the row changes at once; the word area fills later on the clock.
    g_LetterGrid.ArrangeWord("TASTE");
    EXPECT_EQ(RowLetters(), "TASTEX") << "two T tiles for the two T's";
    EXPECT_EQ(Word(), "");
    Run(1100);
    EXPECT_EQ(Word(), "T") << "the first letter drops in after 1100 ms";
    // The second letter is not yet in at 1100 ms but is by 1250, and all five are in by 2250.
    Run(150);
    EXPECT_EQ(Word(), "TA");
    Run(1000);
    EXPECT_EQ(Word(), "TASTE");
    // Letters 0 and 3 are both T. Different ids show that two tiles were used and not one tile
    // twice.
    EXPECT_NE(g_WordArea.GetTileId(0), g_WordArea.GetTileId(3));
}

TEST_F(LetterGridTest, ArrangeWordLeavesAMissingLetterAndRefusesShortWordsAndSmallRows)
{
    Deal("SEATR");
    // S is already in slot 0 and A in slot 2, so the row reads the same afterwards although the
    // word was accepted.
    g_LetterGrid.ArrangeWord("SQA");
    EXPECT_EQ(RowLetters(), "SEATR") << "Q stays as it was, A moves to slot 2";
    Run(3000);
    EXPECT_EQ(Word(), "SA") << "no add is scheduled for the missing letter";

    // The letters SA from the first part would otherwise still be in the word area and spoil the
    // checks for an empty word.
    g_WordArea.Clear(true);
    // ST is too short, and SEATRS has six letters for a row of five. The long run gives any letter
    // wrongly scheduled the time to drop in.
    for (const char* word : {"ST", "SEATRS"}) {
        g_LetterGrid.ArrangeWord(word);
        Run(3000);
        EXPECT_EQ(Word(), "") << word;
    }
    ASSERT_TRUE(g_LetterGrid.Init(12, 400, 402));
    Deal("CAT");
    // ACT can be spelt in full from CAT, so what gets it refused is the size of the row, not a
    // missing letter.
    g_LetterGrid.ArrangeWord("ACT");
    Run(3000);
    EXPECT_EQ(RowLetters(), "CAT");
    EXPECT_EQ(Word(), "");
}

TEST_F(LetterGridTest, ClicksAddTilesAndTakeBackOnlyTheLastOne)
{
    Deal("CATS");
    ClickTile(0);
    ClickTile(1);
    EXPECT_EQ(Word(), "CA");
    EXPECT_EQ(g_LetterGrid.GetTile(0)->m_nInWord, 1u);
    // The word changes with the click itself, but the dimming is done by the tile's logic and
    // needs frames to show.
    Run(100);
    EXPECT_EQ(TileSprite(g_LetterGrid.GetTile(0)->m_nId)->alpha, 200) << "a tile in the word is dimmed";

    // Slot 0 holds the C of CA. Taking it out would leave a gap before the A, so only the A in
    // slot 1 can go back.
    ClickTile(0);
    EXPECT_EQ(Word(), "CA") << "a dimmed tile that is not the last does nothing";
    ClickTile(1);
    EXPECT_EQ(Word(), "C");
    EXPECT_EQ(g_LetterGrid.GetTile(1)->m_nInWord, 0u);

    // The tile in slot 2 is free and would join the word while playing, so the step alone makes
    // this click count for nothing.
    g_nPlayStep = PLAYSTEP_TIP;
    ClickTile(2);
    EXPECT_EQ(Word(), "C") << "clicks count only while playing";
}

TEST_F(LetterGridTest, TilesFadeAwayWhenTheRoundEnds)
{
    Deal("CAT");
    // Nothing is called on the row: the tiles' own logics notice the changed step. After 200 ms
    // all three are still there, and after 900 ms they are gone.
    g_nPlayStep = PLAYSTEP_ROUND_OVER;
    Run(200);
    EXPECT_EQ(CountSprites(SPRITE_LETTER_TILE), 3);
    Run(700);
    Sprites()->PurgeDeleted();
    EXPECT_EQ(CountSprites(SPRITE_LETTER_TILE), 0);
    EXPECT_EQ(CountSprites(SPRITE_TILE_SHADOW), 0) << "the shadows go with their tiles";
}

TEST_F(LetterGridTest, APowerupGetsAnOverlayThatFadesWhenTheKindIsGone)
{
    // The set has a frame for A only, which is why the powerup goes on slot 1, the A of CAT.
    MakeSet("GAME_LETTERTILES_POWERUPS_DOUBLE", {'A'}, kTileSize, kTileSize, [](int) { return 0x00FF00u; });
    Deal("CAT");
    // The kind is written straight into the tile. The overlay is made by the logic in the next
    // frame, so the check needs that frame first.
    g_LetterGrid.GetTile(1)->m_nPowerup = POWERUP_DOUBLE;
    Frame(20);
    EXPECT_EQ(CountSprites(SPRITE_TILE_POWERUP), 1);
    Run(1000);
    EXPECT_EQ(g_LetterGrid.CountPowerups(), 1);
    EXPECT_EQ(g_LetterGrid.CountKind(POWERUP_DOUBLE), 1);
    int index = -1;
    EXPECT_TRUE(g_LetterGrid.FindPowerupTile('A', false, &index));
    EXPECT_EQ(index, 1);

    // Clearing the kind starts the fade and does not remove the sprite at once: it still exists
    // after 200 ms and is gone after 700.
    g_LetterGrid.GetTile(1)->m_nPowerup = POWERUP_NONE;
    Run(200);
    EXPECT_EQ(CountSprites(SPRITE_TILE_POWERUP), 1) << "still fading out";
    Run(500);
    EXPECT_EQ(CountSprites(SPRITE_TILE_POWERUP), 0);
}

// A submission clears the used tiles' kinds and can give one of them a new
// kind at once: the tile never shows none, and its overlay must follow.
TEST_F(LetterGridTest, AnOverlayFollowsItsTilesKindWhenTheKindChangesInOneGo)
{
    for (const char* set : {"GAME_LETTERTILES_POWERUPS_DOUBLE", "GAME_LETTERTILES_POWERUPS_BLOCKERFREEZE",
                            "GAME_LETTERTILES_POWERUPS_FREEHINT"})
        MakeSet(set, {'A'}, kTileSize, kTileSize, [](int) { return 0x00FF00u; });
    // The kind changes once while its overlay is fully shown and once while the overlay is still
    // waiting. In both cases the second kind must win.
    const struct {
        const char* what;
        DWORD shownFor;  // how long the first kind stood before it changed
    } cases[] = {{"a shown overlay", 1500}, {"an overlay still waiting to appear", 100}};
    for (const auto& c : cases) {
        ASSERT_TRUE(g_LetterGrid.Init(12, kRowX, kRowY));
        Deal("CAT");
        Sprites()->PurgeDeleted();
        CLetterTile* tile = g_LetterGrid.GetTile(1);
        tile->m_nPowerup = POWERUP_DOUBLE;
        Run(c.shownFor);
        tile->m_nPowerup = POWERUP_BLOCKERFREEZE;
        Run(1500);
        Sprites()->PurgeDeleted();
        std::vector<std::string> shown;
        // Sprites marked for deletion and those without an image set are passed over, so the list
        // holds the overlays still in use.
        for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite())
            if (s->GetId() == SPRITE_TILE_POWERUP && !(s->GetFlags() & SPRITE_DELETE) && s->m_pImageSet)
                shown.push_back(s->m_pImageSet->GetName());
        // Comparing the whole list demands exactly one overlay: a leftover of the first kind fails
        // as surely as a missing second one.
        EXPECT_EQ(shown, std::vector<std::string>{"GAME_LETTERTILES_POWERUPS_BLOCKERFREEZE"}) << c.what;
    }
}

TEST_F(LetterGridTest, TheHighlightFollowsTheTileUnderTheMouse)
{
    Deal("CAT");
    // The highlight starts at 0, 0 with a depth of 10; its logic then moves it, hides it and sets
    // its depth from the tile under the mouse.
    CSprite* highlight = Sprites()->CreateSpriteByLogicName(SPRITE_TILE_HOVER, 0, 0, 10, "LetterGridTileHoverLogic", 0);
    ASSERT_NE(highlight, nullptr);
    Frame(20);
    EXPECT_TRUE(highlight->drawFlags & DRAW_HIDDEN);

    const CSprite* tile = TileSprite(g_LetterGrid.GetTile(2)->m_nId);
    g_ptMouse = Inside(tile);
    Run(60);
    EXPECT_FALSE(highlight->drawFlags & DRAW_HIDDEN);
    EXPECT_EQ(highlight->x, tile->x);
    EXPECT_EQ(highlight->alpha, 170);
    EXPECT_EQ(highlight->m_nDepth, tile->m_nDepth + 10);

    g_ptMouse = POINT{0, 0};
    Run(60);
    EXPECT_TRUE(highlight->drawFlags & DRAW_HIDDEN);
}

// A row of 8 tiles or more closes up until neighbours overlap: wherever
// along it the player clicks, one tile joins the word, the one lit under
// the pointer (also after a shuffle, when the tile drawn on top of an
// overlap is no longer the right-hand one).
TEST_F(LetterGridTest, OneClickAnywhereOnACrowdedRowTakesTheOneLitTile)
{
    // The letters within a row are all different, so a letter in the word names exactly one tile.
    const struct {
        const char* letters;
        bool shuffled;
    } cases[] = {{"ABCDEFGH", false}, {"ABCDEFGHI", false}, {"ABCDEFGHIJK", false}, {"ABCDEFGHIJK", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(g_LetterGrid.Init(12, kRowX, kRowY));
        Deal(c.letters);
        if (c.shuffled) {
            g_LetterGrid.Shuffle();
            // The edges measured below are those of resting tiles, so the glide after a shuffle
            // has to finish first.
            Run(1500);
        }
        Sprites()->PurgeDeleted();
        CSprite* highlight =
            Sprites()->CreateSpriteByLogicName(SPRITE_TILE_HOVER, 0, 0, 10, "LetterGridTileHoverLogic", 0);
        ASSERT_NE(highlight, nullptr);
        const CSprite* first = TileSprite(g_LetterGrid.GetTile(0)->m_nId);
        const CSprite* last = TileSprite(g_LetterGrid.GetTile(g_LetterGrid.GetCount() - 1)->m_nId);
        const int left = first->x - first->m_pImage->GetHotspotX();
        // The last pixel column belonging to the tile, hence the - 1; one further right would
        // already be off the row.
        const int right = last->x - last->m_pImage->GetHotspotX() + last->m_pImage->GetWidth() - 1;
        const int y = first->y - first->m_pImage->GetHotspotY() + kTileSize / 2;
        for (int x = left; x <= right; x += 2) {
            g_ptMouse = POINT{x, y};
            // The highlight moves only when its logic runs, so the mouse is set and frames pass
            // before the lit tile is read and clicked.
            Run(60);
            ASSERT_FALSE(highlight->drawFlags & DRAW_HIDDEN) << c.letters << " at x " << x;
            std::string lit;
            // The lit tile is found by its x, which differs from slot to slot. Were two tiles to
            // match, two letters would be collected and the comparison with a word of one letter
            // would fail.
            for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
                if (TileSprite(g_LetterGrid.GetTile(i)->m_nId)->x == highlight->x)
                    lit += static_cast<char>(g_LetterGrid.GetTile(i)->m_nLetter);
            Click(x, y);
            EXPECT_EQ(Word(), lit) << c.letters << (c.shuffled ? " shuffled" : "") << " at x " << x;
            // Without this the next click would add a second letter, or take the first back if it
            // hit the same tile.
            g_WordArea.Clear(true);
            Run(60);
        }
        // The next case makes its own highlight, and this one would otherwise go on following the
        // mouse beside it.
        RemoveSprite(highlight);
    }
}

TEST_F(LetterGridTest, TheSaveBlockRoundTripsAndRemakesTheSprites)
{
    Deal("SEAT");
    g_LetterGrid.GetTile(2)->m_nPowerup = POWERUP_TRIPLE;
    g_LetterGrid.GetTile(1)->m_nInWord = 1;
    // A block is 4 words of head and 20 records of 6 words: 124 words, or 496 bytes. The 8 spare
    // bytes make a Save that writes too much or too little show in the room left.
    std::vector<BYTE> block(CLetterGrid::kSaveSize + 8);
    CSaveWriter out(block.data(), block.size());
    ASSERT_TRUE(g_LetterGrid.Save(out));
    EXPECT_EQ(out.Room(), 8u) << "the block is 496 bytes";
    const uint32_t id = g_LetterGrid.GetTile(3)->m_nId;

    // Emptying the row and moving its centre to 0, 0 ensures that what is checked after Load comes
    // from the block and not from the old row.
    ASSERT_TRUE(g_LetterGrid.Init(12, 0, 0));
    Sprites()->PurgeDeleted();
    CSaveReader in(block.data(), CLetterGrid::kSaveSize);
    ASSERT_TRUE(g_LetterGrid.Load(in));
    EXPECT_EQ(RowLetters(), "SEAT");
    EXPECT_EQ(g_LetterGrid.GetTile(2)->m_nPowerup, static_cast<uint32_t>(POWERUP_TRIPLE));
    EXPECT_EQ(g_LetterGrid.GetTile(1)->m_nInWord, 1u);
    EXPECT_EQ(CountSprites(SPRITE_LETTER_TILE), 4);
    EXPECT_TRUE(AllAtSlots()) << "loaded tiles stand on their slots at once";
    // The last loaded tile has the highest id, so the next id must be above it; a repeat would let
    // two tiles answer to one id.
    EXPECT_GT(g_LetterGrid.AddTile('R', 0)->m_nId, id) << "new ids never repeat loaded ones";
}

TEST_F(LetterGridTest, ADamagedBlockIsRefusedAndLeavesTheRowAlone)
{
    Deal("SEAT");
    std::vector<BYTE> good(CLetterGrid::kSaveSize);
    CSaveWriter out(good.data(), good.size());
    ASSERT_TRUE(g_LetterGrid.Save(out));
    // Word offsets: 1 slot count; a record i starts at word 4 + 6 i (used, letter, reserved, kind, in-word, id).
    struct Case {
        const char* what;
        int word;
        uint32_t value;
    } cases[] = {
        {"21 slots", 1, 21},           {"a letter that is no letter", 4 + 6 * 0 + 1, '#'},
        {"an unknown kind", 4 + 6 * 1 + 3, 9}, {"a gap before a used record", 4 + 6 * 2, 0},
        {"a repeated id", 4 + 6 * 3 + 5, 0}, {"a used record past the slots", 4 + 6 * 15, 1},
    };
    // Word 4 + 5 is the id in record 0. It is known only at run time, so the repeated-id case
    // carries a 0 in the table and gets this value when the block is damaged.
    const uint32_t firstId = ReadLe32(good.data() + 4 * (4 + 5));
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so damage does not add up from one case to the next.
        std::vector<BYTE> bad = good;
        WriteLe32(bad.data() + 4 * c.word, c.word == 4 + 6 * 3 + 5 ? firstId : c.value);
        // Record 15 was empty, so it also gets a valid letter; otherwise the missing letter alone
        // could be the reason for the refusal.
        if (c.word == 4 + 6 * 15)
            WriteLe32(bad.data() + 4 * (c.word + 1), 'A');
        CSaveReader in(bad.data(), bad.size());
        EXPECT_FALSE(g_LetterGrid.Load(in)) << c.what;
        EXPECT_FALSE(in.Ok()) << c.what;
        // The old row must survive a refused block, so Load may not clear or overwrite tiles
        // before the whole block has passed its checks.
        EXPECT_EQ(RowLetters(), "SEAT") << c.what;
    }
    // The contents are good but the last word is cut off, so the length alone must be enough to
    // refuse it.
    CSaveReader shortBlock(good.data(), good.size() - 4);
    EXPECT_FALSE(g_LetterGrid.Load(shortBlock));
    EXPECT_EQ(RowLetters(), "SEAT");
}
