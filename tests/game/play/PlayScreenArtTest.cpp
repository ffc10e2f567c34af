// The play screen's pictures as the build packs them into the MAIN archive:
// every set the play screen, its logics and panels draw from is there with
// its frames, and the frames that are copied into one another or decoded
// into a fixed surface share their sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/EndPanels.h"
#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "libs/graphics/Image.h"
#include "libs/rez/RezMgr.h"
#include "tests/support/EngineTestWindow.h"
#include "tests/libs/graphics/SpriteFixture.h"

namespace {

// Each test starts by opening the archive and loading its picture folders into the sprite
// fixture's image sets, so every check below names a set and a frame number. One table of sets
// drives the presence test, while other tests compare sizes through ExpectSize and ExpectSameSize.
// The layout tests go further: they turn screen positions into pixels of a picture drawn centred
// on a given point, and take the tile positions from the game's own CLetterGrid and constants.
// Nothing is drawn to a screen; sizes and pixels are read from the loaded pictures.
std::vector<int> Range(int first, int last)
{
    std::vector<int> frames;
    // Both ends are included: Range(65, 90) gives 26 numbers. With last below first the list stays
    // empty.
    for (int f = first; f <= last; ++f)
        frames.push_back(f);
    return frames;
}

// The first list is taken by value, so a shared list such as kLetters is never changed. Join({0},
// kLetters) gives 27 frames: 0, then 65 to 90.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the presence table. The frame numbers may have gaps, as in GAME_LAYOUTS_RACING with
// 1, 4, 5, 7, 8 and 9.
struct SSetFrames {
    const char* name;
    std::vector<int> frames;
};

// Letter tiles are numbered by character code, 65 for 'A' to 90 for 'Z', so a letter can be passed
// as a frame number. It must stay above kSets, whose rows copy it while the file's globals are
// initialised in order.
const std::vector<int> kLetters = Range(65, 90);

// The names are those the loads in SetUp produce, with the prefix GAME and "_" between the parts.
// A row asks only for the frames it lists, so further frames in a set do not fail the test.
const SSetFrames kSets[] = {
    {"GAME_NUMBERS_SCORELEVEL", Range(0, 11)},
    {"GAME_ERASE_SCORE", {1}},
    {"GAME_ERASE_LEVEL", {1}},
    {"GAME_LAYOUTS_TAV", {2, 4, 5}},
    {"GAME_LAYOUTS_DUEL", {1}},
    {"GAME_LAYOUTS_DUEL_SCALING", Range(1, 5)},
    {"GAME_LAYOUTS_DUEL_MODEPLATE", {1}},
    {"GAME_LAYOUTS_RACING", {1, 4, 5, 7, 8, 9}},
    {"GAME_LAYOUTS_RACING_ERASE", Range(1, 6)},
    {"GAME_SPLASH", Range(1, 4)},
    {"GAME_WORDAREA_ERASE", {0, 1}},
    {"GAME_WORDAREA_ERASE_MESSAGE", Range(1, 3)},
    {"GAME_METERS_PIECE", Range(0, 42)},
    {"GAME_METERS_BLOCK", Range(0, 42)},
    {"GAME_METERS_FREEZE", {50}},
    {"GAME_EXPLOSIONS_BLOCKERFREEZE_EXP", Range(1, 16)},
    {"GAME_LETTERTILES_NORMAL", kLetters},
    {"GAME_LETTERTILES_SHADOWS", {1}},
    {"GAME_LETTERTILES_HIGHLIGHT", {1}},
    {"GAME_LETTERTILES_POWERUPS_DOUBLE", kLetters},
    {"GAME_LETTERTILES_POWERUPS_TRIPLE", kLetters},
    {"GAME_LETTERTILES_POWERUPS_FREEHINT", kLetters},
    {"GAME_LETTERTILES_POWERUPS_BLOCKERFREEZE", kLetters},
    {"GAME_LETTERTILES_POWERUPS_EXTRALETTER", kLetters},
    {"GAME_LETTERTILES_POWERUPS_EXTRATURN", kLetters},
    {"GAME_LETTERTILES_POWERUPS_2EXTRATURNS", kLetters},
    {"GAME_LETTERTILES_POWERUPS_3EXTRATURNS", kLetters},
    {"GAME_LETTERTILES_TAVELORE", kLetters},
    {"GAME_LETTERTILES_TAVELORERED", Join({0}, kLetters)},
    {"GAME_LETTERTILES_TAVELOREBLUE", Join({1}, kLetters)},
    {"GAME_LETTERTILES_RACING", kLetters},
    {"GAME_PUZZLEVIEW_SPRITE", Range(1, 4)},
    {"GAME_PUZZLEVIEW_PICTURE", Range(1, 4)},
    {"GAME_PUZZLEVIEW_FLASH", Range(1, 4)},
    {"GAME_ENDLEVEL", Range(1, 8)},
    {"GAME_ENDLEVEL_SHADOWS", Range(1, 4)},
    {"GAME_ENDLEVEL_DUMMY", Range(5, 7)},
    {"GAME_GAMEOVER", {1, 2, 3, 7, 8, 9, 10, 11, 12}},
    {"GAME_GAMEOVER_SHADOWS", {1, 2}},
    {"GAME_GAMEOVER_DUMMY", {9}},
    {"GAME_POPUPHINTS", Range(1, 10)},
};

class PlayScreenArtTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the loads below go into its image sets. A failed
        // ASSERT in SetUp keeps the test body from running, so the tests need not check the loads
        // again.
        SpriteFixture::SetUp();
        ASSERT_TRUE(m_Rez.OpenFromResource(nullptr, "MAIN"));
        ASSERT_GT(Sets()->LoadDirTree(m_Rez.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
        // Both folders load under the one prefix PLAY and only the sum is checked: one may yield
        // nothing as long as the other yields a picture.
        ASSERT_GT(Sets()->LoadDirTree(m_Rez.FindDir("PLAY_IMAGES"), "PLAY", "_") +
                      Sets()->LoadDirTree(m_Rez.FindDir("PLAY"), "PLAY", "_"),
                  0);
    }
    const CImage* Frame(const char* set, int frame) { return Sets()->GetImage(set, frame); }
    // An ASSERT in a helper leaves only the helper. A missing frame is reported and the calling
    // loop goes on to the next one.
    void ExpectSize(const char* set, int frame, int width, int height)
    {
        const CImage* image = Frame(set, frame);
        ASSERT_NE(image, nullptr) << set << " frame " << frame;
        EXPECT_EQ(image->GetWidth(), width) << set << " frame " << frame;
        EXPECT_EQ(image->GetHeight(), height) << set << " frame " << frame;
    }
    // The other frame is the yardstick: its width and height become the expected values, so a size
    // mismatch is reported under the first set's name.
    void ExpectSameSize(const char* set, int frame, const char* otherSet, int otherFrame)
    {
        const CImage* other = Frame(otherSet, otherFrame);
        ASSERT_NE(other, nullptr) << otherSet << " frame " << otherFrame;
        ExpectSize(set, frame, other->GetWidth(), other->GetHeight());
    }
    // Kept as a member so that the archive outlives SetUp; the tips test loads more frames from it
    // later.
    CRezMgr m_Rez;
};

TEST_F(PlayScreenArtTest, EverySetHasTheFramesThePlayScreenDraws)
{
    for (const SSetFrames& set : kSets) {
        // A missing set ends the test here, while missing frames within a set are each reported
        // before it goes on.
        ASSERT_NE(Sets()->FindSet(set.name), nullptr) << set.name;
        for (int frame : set.frames)
            EXPECT_NE(Frame(set.name, frame), nullptr) << set.name << " frame " << frame;
    }
    // The background: the screen state loads it into an 800 x 600 page.
    ExpectSize("PLAY_SCREENS", 1, 800, 600);
}

TEST_F(PlayScreenArtTest, FramesCopiedIntoOneAnotherShareTheirSizes)
{
    for (int frame = 5; frame <= 7; ++frame)
        ExpectSameSize("GAME_ENDLEVEL_DUMMY", frame, "GAME_ENDLEVEL", frame);
    ExpectSameSize("GAME_GAMEOVER_DUMMY", 9, "GAME_GAMEOVER", 9);
    // Frame 0 is the reference for frame 1 of the same set.
    ExpectSameSize("GAME_WORDAREA_ERASE", 1, "GAME_WORDAREA_ERASE", 0);
    for (int piece = 1; piece <= 4; ++piece)
        ExpectSameSize("GAME_ENDLEVEL_SHADOWS", piece, "GAME_ENDLEVEL", piece);
    for (int piece = 1; piece <= 2; ++piece)
        ExpectSameSize("GAME_GAMEOVER_SHADOWS", piece, "GAME_GAMEOVER", piece);
    // Both meters are measured against the same frame, so frames 1 to 42 of the two sets also
    // agree with each other.
    for (const char* meter : {"GAME_METERS_PIECE", "GAME_METERS_BLOCK"})
        for (int frame = 1; frame <= 42; ++frame)
            ExpectSameSize(meter, frame, "GAME_METERS_PIECE", 0);
    // Frame 1 is twice as wide and twice as high as frames 2 to 4, and the three sets must agree
    // on that frame by frame.
    for (const char* view : {"GAME_PUZZLEVIEW_SPRITE", "GAME_PUZZLEVIEW_PICTURE", "GAME_PUZZLEVIEW_FLASH"}) {
        ExpectSize(view, 1, 320, 240);
        for (int frame = 2; frame <= 4; ++frame)
            ExpectSize(view, frame, 160, 120);
    }
}

TEST_F(PlayScreenArtTest, FramesFitTheRectanglesAndPitchesTheGameDrawsIn)
{
    // The texts drawn into the panels' frames stay inside them.
    struct SAtLeast {
        const char* set;
        int frame, width, height;
    };
    // These are lower limits: frame 5 of GAME_ENDLEVEL passes at 426 x 54 or larger, and fails at
    // 425 x 54.
    for (const SAtLeast& f : {SAtLeast{"GAME_ENDLEVEL", 5, 426, 54}, SAtLeast{"GAME_ENDLEVEL", 6, 391, 117},
                              SAtLeast{"GAME_ENDLEVEL", 7, 426, 45}, SAtLeast{"GAME_GAMEOVER", 9, 409, 132},
                              SAtLeast{"GAME_WORDAREA_ERASE", 0, 334, 49},
                              SAtLeast{"GAME_WORDAREA_ERASE_MESSAGE", 1, 451, 21}}) {
        const CImage* image = Frame(f.set, f.frame);
        ASSERT_NE(image, nullptr) << f.set << " frame " << f.frame;
        EXPECT_GE(image->GetWidth(), f.width) << f.set << " frame " << f.frame;
        EXPECT_GE(image->GetHeight(), f.height) << f.set << " frame " << f.frame;
    }
    // Tiles within their pitch; digits of one width.
    struct SAtMost {
        const char* set;
        int width, height;
    };
    // Upper limits, tried for all 26 letters of each set because letters may differ in width; one
    // tile of 51 pixels in a 50 pixel pitch fails.
    for (const SAtMost& t : {SAtMost{"GAME_LETTERTILES_NORMAL", 50, 50}, SAtMost{"GAME_LETTERTILES_TAVELORE", 18, 24},
                             SAtMost{"GAME_LETTERTILES_TAVELORERED", 18, 24},
                             SAtMost{"GAME_LETTERTILES_TAVELOREBLUE", 18, 24}, SAtMost{"GAME_LETTERTILES_RACING", 17, 24}})
        for (int letter : kLetters) {
            const CImage* image = Frame(t.set, letter);
            ASSERT_NE(image, nullptr) << t.set << " frame " << letter;
            EXPECT_LE(image->GetWidth(), t.width) << t.set << " frame " << letter;
            EXPECT_LE(image->GetHeight(), t.height) << t.set << " frame " << letter;
        }
    // Frame 0 sets the size for frames 1 to 10. Frame 11 of the set is not held to it.
    for (int digit = 1; digit <= 10; ++digit)
        ExpectSameSize("GAME_NUMBERS_SCORELEVEL", digit, "GAME_NUMBERS_SCORELEVEL", 0);
    // The freeze burst's pieces lie inside the indicator at their offsets.
    const int x[] = {0, 13, 27, 46, 0, 20, 35, 46, 0, 19, 32, 48, 0, 16, 30, 41};
    // Paired with x by index, in four rows of four pieces: index 5 puts the sixth piece at 20, 10.
    const int y[] = {0, 0, 0, 0, 16, 10, 7, 14, 29, 23, 23, 29, 40, 45, 39, 37};
    const CImage* indicator = Frame("GAME_METERS_FREEZE", 50);
    ASSERT_NE(indicator, nullptr);
    // The offsets count from 0 and the frames from 1, hence i + 1. For i = 3 the fourth piece
    // starts at x 46, so 46 plus its width must not exceed the indicator's width.
    for (int i = 0; i < 16; ++i) {
        const CImage* piece = Frame("GAME_EXPLOSIONS_BLOCKERFREEZE_EXP", i + 1);
        ASSERT_NE(piece, nullptr) << "piece " << i + 1;
        EXPECT_LE(x[i] + piece->GetWidth(), indicator->GetWidth()) << "piece " << i + 1;
        EXPECT_LE(y[i] + piece->GetHeight(), indicator->GetHeight()) << "piece " << i + 1;
    }
}

// Racing deals its eight tiles centred at 375, left of the word box: the
// racing tray picture lies under every tile, edges and corners included,
// and its shadow's right edge, with as much tray to spare at either end of the row;
// the gauge's panel (at 112, 322) ends above the first tile.
TEST_F(PlayScreenArtTest, TheRacingRowLiesOnItsTray)
{
    const CImage* tray = Frame("GAME_LAYOUTS_RACING", 9);
    const CImage* panel = Frame("GAME_LAYOUTS_RACING", 8);
    const CImage* tile = Frame("GAME_LETTERTILES_NORMAL", 'A');
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(tile, nullptr);
    // Turns a screen point into a point of a picture centred on cx, cy. For a picture 200 wide
    // centred at 112, screen column 180 is picture column 180 - 112 + 100 = 168.
    const auto screenPixel = [](const CImage* image, int cx, int cy, int x, int y) {
        return PixelAt(image->GetSurface(), x - cx + image->GetWidth() / 2, y - cy + image->GetHeight() / 2);
    };
    const auto trayPixel = [&](int x, int y) {
        return screenPixel(tray, CGameModeMgr::kRacingTrayX, CGameModeMgr::kRacingTrayY, x, y);
    };
    // kTrayFill is the colour that counts as plain tray, and kKey the one that counts as no
    // picture at all. Both are compared exactly, so a tray repainted in another shade fails here.
    constexpr DWORD kTrayFill = 0x0A1632, kKey = 0xFF00FF;
    // The shadow's lower edge falls on the shelf under the row.
    constexpr int kShadowDx = 3;
    // A real letter grid gives the slot positions, so a change to the row's constants moves the
    // checked points along with the tiles.
    CLetterGrid row;
    ASSERT_TRUE(row.Init(12, CLetterGrid::kRacingRowX, CLetterGrid::kRowY, CLetterGrid::kRacingRowWidth));
    for (int i = 0; i < 8; ++i)
        row.AddTile('A' + i, 0);
    const int half = tile->GetWidth() / 2, y = CLetterGrid::kRowY;
    int first = 0, last = 0;
    for (int slot = 0; slot < 8; ++slot) {
        int x = 0;
        ASSERT_TRUE(row.GetSlotPosition(slot, &x, nullptr));
        // The right edge takes in the shadow, the left edge does not. A tile 50 wide centred at x
        // covers x - 25 to x + 24, and its shadow reaches x + 27.
        const int left = x - half, right = x - half + tile->GetWidth() - 1 + kShadowDx;
        const int top = y - half, bottom = y - half + tile->GetHeight() - 1;
        // Nine points for each tile: the corners, the middles of the edges and the centre.
        for (int px : {left, x, right})
            for (int py : {top, y, bottom})
                EXPECT_EQ(trayPixel(px, py), kTrayFill) << "slot " << slot << " at " << px << ", " << py;
        if (slot == 0)
            first = left;
        // Overwritten on every pass, so after the loop it holds the last tile's right edge, here
        // without the shadow.
        last = x - half + tile->GetWidth() - 1;
    }
    int spareLeft = 0, spareRight = 0;
    // Counts tray columns outward from the row along its middle line, and stops at the first pixel
    // of another colour.
    while (trayPixel(first - spareLeft - 1, y) == kTrayFill)
        ++spareLeft;
    while (trayPixel(last + spareRight + 1, y) == kTrayFill)
        ++spareRight;
    EXPECT_GE(spareLeft, 6);
    // The spare ends may differ by 2 pixels: 8 and 10 pass, 8 and 11 do not.
    EXPECT_NEAR(spareLeft, spareRight, 2) << "the tray follows the row";
    // Five points two pixels above the first tile's top edge; the panel's picture must be empty at
    // each of them.
    for (int x = 180; x <= 220; x += 10)
        EXPECT_EQ(screenPixel(panel, 112, 322, x, y - half - 2), kKey) << "over the first tile at " << x;
}

// The main mode's and the duel's row, "+" tiles and all (up to two more
// than the nine letters of a duel), stays on the background's tray, clear
// of the side panel (at 113, 321) and of the duel pane (at 658, 300).
TEST_F(PlayScreenArtTest, ALongRowStaysBetweenTheSidePanelAndTheDuelPane)
{
    const CImage* ground = Frame("PLAY_SCREENS", 1);
    const CImage* side = Frame("GAME_LAYOUTS_TAV", 5);
    const CImage* pane = Frame("GAME_LAYOUTS_DUEL", 1);
    for (const CImage* image : {ground, side, pane})
        ASSERT_NE(image, nullptr);
    constexpr DWORD kTrayFill = 0x0A1632, kKey = 0xFF00FF;
    const int y = CLetterGrid::kRowY, half = CLetterGrid::kTileWidth / 2;
    // The screen columns where the panels end and begin along the row.
    int sideRight = 0, paneLeft = 800;
    // The last column that is not kKey wins, which makes it the panel's right edge at the row's
    // height. Column 190 of a panel 200 wide would be screen column 190 + 113 - 100 = 203.
    for (int x = 0; x < side->GetWidth(); ++x)
        if (PixelAt(side->GetSurface(), x, y - 321 + side->GetHeight() / 2) != kKey)
            sideRight = x + 113 - side->GetWidth() / 2;
    // Scans from the right, so the value that remains is the pane's leftmost drawn column.
    for (int x = pane->GetWidth() - 1; x >= 0; --x)
        if (PixelAt(pane->GetSurface(), x, y - 300 + pane->GetHeight() / 2) != kKey)
            paneLeft = x + 658 - pane->GetWidth() / 2;
    // The starting values 0 and 800 also mean that no drawn pixel was found; without these checks
    // such a scan would make the comparisons below pass too easily.
    ASSERT_GT(sideRight, 0);
    ASSERT_LT(paneLeft, 800);
    CLetterGrid row;
    ASSERT_TRUE(row.Init(12, CLetterGrid::kRowX, y));
    // The row grows by one tile in each pass and both end slots are asked for again, so every
    // length from 1 to 11 is checked and not just the longest.
    for (int count = 1; count <= 11; ++count) {
        row.AddTile('A', 0);
        int first = 0, last = 0;
        ASSERT_TRUE(row.GetSlotPosition(0, &first, nullptr));
        ASSERT_TRUE(row.GetSlotPosition(count - 1, &last, nullptr));
        const int left = first - half, right = last + half - 1 + 3;  // the shadow's right edge
        EXPECT_GT(left, sideRight) << count << " tiles";
        EXPECT_LT(right, paneLeft) << count << " tiles";
        for (int x : {left, right})
            EXPECT_EQ(PixelAt(ground->GetSurface(), x, y), kTrayFill) << count << " tiles, at " << x;
    }
}

// The game-over panel's figures follow its banner (at y 352) and the
// race's reason line under it (at 378) as the level-end panel's figures
// follow its header: no empty band between them.
TEST_F(PlayScreenArtTest, TheGameOverFiguresFollowTheBanner)
{
    const CImage* banner = Frame("GAME_GAMEOVER", 3);
    const CImage* reason = Frame("GAME_GAMEOVER", 10);
    const CImage* figures = Frame("GAME_GAMEOVER", 9);
    for (const CImage* image : {banner, reason, figures})
        ASSERT_NE(image, nullptr);
    // The place is the body's centre, so half its height is taken off to get its top edge.
    const int figuresTop = GetGameOverBodyPlace().y - figures->GetHeight() / 2;
    const int reasonBottom = 378 + reason->GetHeight() / 2;
    EXPECT_GE(figuresTop, reasonBottom + 4) << "clear of the reason line";
    EXPECT_LE(figuresTop - (352 + banner->GetHeight() / 2), 32) << "close under the banner";
}

TEST_F(PlayScreenArtTest, TipsLoadOnDemandForEveryMode)
{
    struct STips {
        const char* mode;
        int count;
    };
    // The mode's suffix completes both names: "_RACING" gives the set GAME_TIPS_RACING and the
    // folder GAME_IMAGES_TIPS_RACING.
    for (const STips& tips : {STips{"_TAVELORE", 5}, STips{"_WORDDUEL", 1}, STips{"_RACING", 1}}) {
        const std::string set = std::string("GAME_TIPS") + tips.mode;
        const std::string folder = std::string("GAME_IMAGES_TIPS") + tips.mode;
        for (int tip = 1; tip <= tips.count; ++tip) {
            // The folder is looked up from the archive's root, so its name carries the whole path,
            // unlike the prefixed set names used above.
            const CImage* image = Sets()->LoadFrameOnDemand(set.c_str(), tip, m_Rez.GetRootDir(), folder.c_str());
            ASSERT_NE(image, nullptr) << set << " tip " << tip;
            // Room for the box's row of three buttons, 151 px apart.
            EXPECT_GE(image->GetWidth(), 460) << set << " tip " << tip;
        }
    }
}

}  // namespace
