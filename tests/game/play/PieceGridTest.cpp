// The jigsaw piece grid on the headless display: the mating rule and the
// masks over whole grids, the 7 x 7 layout, states, percentages and fades,
// the fallback to square pieces, and the save block with its masks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/play/PieceShapes.h"
#include "game/play/SaveStream.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/ByteOrder.h"
#include "libs/core/Random.h"
#include "libs/graphics/Image.h"
#include "libs/text/ZubText.h"
#include "tests/game/play/LogCapture.h"
#include "tests/game/shell/ShellEngineFixture.h"
#include "tests/libs/graphics/EngineFixture.h"

namespace {

// A reference piece drawn by hand: a 20 x 16 cell with a 6 px margin, and
// a tab of different width on each side, so that a mix-up shows.
CGlyphBitmap HandDrawnReference()
{
    CGlyphBitmap glyph;
    // The size is the cell plus its margin on both sides: 6 + 20 + 6 = 32 columns and 6 + 16 + 6 =
    // 28 rows.
    glyph.m_nWidth = glyph.m_nPitch = 32;
    glyph.m_nRows = 28;
    glyph.m_Bits.assign(32 * 28, 0);
    // The ranges are half-open: x1 and y1 are not filled, so 6 to 26 gives exactly the 20 columns
    // of the cell. The ink value is 200, while the masks made from it are expected to hold 255.
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                glyph.m_Bits[y * 32 + x] = 200;
    };
    fill(6, 6, 26, 22);   // the body
    // The tabs stop one to two pixels short of the bitmap's border, so the margin of 6 comes from
    // the bitmap's size and not from the length of a tab.
    fill(12, 1, 16, 6);   // top tab
    fill(26, 10, 31, 13); // right tab
    fill(14, 22, 20, 27); // bottom tab
    fill(2, 12, 6, 18);   // left tab
    return glyph;
}

}  // namespace

// Build() makes both images and hands them to the grid as raw pointers; the tests then change
// states, move g_nGameTime by hand and read the target after Update().
class PieceGridTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        g_nGameTime = 5000;
        GameSrand(12345);
    }
    void TearDown() override
    {
        // The grid goes first because it still refers to both images, and the images go before the
        // engine they were created on is shut down.
        m_Grid.Release();
        m_pTarget.reset();
        m_pPicture.reset();
        g_ZubText.Term();
        ShellEngineFixture::TearDown();
    }

    // Needs TL_SOURCE_DIR to name the source tree. A failed ASSERT here returns from this helper
    // only, and the calling test carries on without the face.
    static void LoadPuzzleFace()
    {
        const char* source = std::getenv("TL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        g_ZubText.SetFontFolder(std::string(source) + "/data/MAIN/FONTS");
        ASSERT_NE(g_ZubText.LoadFontFromFile("PUZZLE.TTF", "puzzle", 0, false, 3000), nullptr);
    }

    // A picture whose every pixel differs from its neighbours, and a
    // magenta target of its size.
    void MakeImages(int width, int height)
    {
        // A second call destroys the images of the first while the grid still refers to them, so
        // nothing may use the grid until its Build() has been given the new pair.
        m_pPicture = std::make_unique<CImage>(&g_EngineCore, 0);
        ASSERT_TRUE(m_pPicture->Create(width, height, false, true));
        m_pTarget = std::make_unique<CImage>(&g_EngineCore, 0);
        ASSERT_TRUE(m_pTarget->Create(width, height, false, true));
        // Magenta marks what the grid has not drawn. At the sizes used here the picture contains
        // neither this colour nor the grey 0x646464 of covered pieces, so the three cannot be
        // confused.
        m_pTarget->GetSurface()->Fill(0xFF00FF);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_pPicture->GetSurface()->PlotPixel(x, y, PictureColour(x, y));
    }
    // Red moves by 7 a column, green by 5 a row and blue by 1 either way, each wrapping at 256.
    // Pixel (40, 10) has red 280 & 255 = 24, green 50 and blue 50, which is 0x183232.
    static DWORD PictureColour(int x, int y) { return (x * 7 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | ((x + y) & 0xFF); }

    bool Build(int width, int height, int columns, int rows)
    {
        MakeImages(width, height);
        return m_Grid.Build(Display(), m_pTarget.get(), m_pPicture.get(), columns, rows);
    }
    DWORD Target(int x, int y) { return PixelAt(m_pTarget->GetSurface(), x, y); }

    // How many piece masks cover each picture pixel.
    std::vector<int> Coverage(int width, int height)
    {
        // One counter for each picture pixel, row by row. The grid must have been built for this
        // same width and height.
        std::vector<int> count(static_cast<size_t>(width) * height, 0);
        for (int r = 0; r < m_Grid.GetRows(); ++r)
            for (int c = 0; c < m_Grid.GetColumns(); ++c) {
                const CPuzzlePiece* piece = m_Grid.GetPiece(c, r);
                // Pieces with the same shape number share one mask; only the cell position differs
                // between them.
                const CPieceShape& shape = m_Grid.GetShape(piece->m_nShape);
                for (int y = 0; y < shape.m_nHeight; ++y)
                    for (int x = 0; x < shape.m_nWidth; ++x) {
                        // A mask starts one margin left of and above its cell. With a cell at x =
                        // 2 and a margin of 6, mask column 0 falls on x = -4, outside the picture,
                        // and is skipped by the test below.
                        const int px = piece->m_nCellX - shape.m_nMarginX + x;
                        const int py = piece->m_nCellY - shape.m_nMarginY + y;
                        if (shape.m_Mask[y * shape.m_nPitch + x] && px >= 0 && py >= 0 && px < width && py < height)
                            ++count[static_cast<size_t>(py) * width + px];
                    }
            }
        return count;
    }

    // Only the right and lower neighbours are compared, so each joint is checked once: 42 + 42 =
    // 84 joints in a 7 x 7 grid.
    void ExpectEveryNeighbourMates()
    {
        const int columns = m_Grid.GetColumns(), rows = m_Grid.GetRows();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int* e = GetShapeEdges(m_Grid.GetPiece(c, r)->m_nShape).m_nEdge;
                // Comparing the two truth values checks both directions: a side on the border must
                // be flat, and a side inside the grid must not be.
                EXPECT_EQ(e[SIDE_TOP] == EDGE_FLAT, r == 0) << c << "," << r;
                EXPECT_EQ(e[SIDE_LEFT] == EDGE_FLAT, c == 0) << c << "," << r;
                EXPECT_EQ(e[SIDE_BOTTOM] == EDGE_FLAT, r == rows - 1) << c << "," << r;
                EXPECT_EQ(e[SIDE_RIGHT] == EDGE_FLAT, c == columns - 1) << c << "," << r;
                if (c + 1 < columns) {
                    const int* right = GetShapeEdges(m_Grid.GetPiece(c + 1, r)->m_nShape).m_nEdge;
                    EXPECT_EQ(e[SIDE_RIGHT], MatingEdge(right[SIDE_LEFT])) << c << "," << r;
                }
                if (r + 1 < rows) {
                    const int* below = GetShapeEdges(m_Grid.GetPiece(c, r + 1)->m_nShape).m_nEdge;
                    EXPECT_EQ(e[SIDE_BOTTOM], MatingEdge(below[SIDE_TOP])) << c << "," << r;
                }
            }
    }

    void ExpectPiecesTileThePicture(int width, int height)
    {
        const std::vector<int> count = Coverage(width, height);
        int wrong = 0;
        // Gaps (0) and overlaps (2 or more) both count as wrong. Adding them up gives one failure
        // instead of up to 76,800 for a 320 x 240 picture.
        for (int v : count)
            wrong += v != 1;
        EXPECT_EQ(wrong, 0) << "pixels covered by no piece or by two";
    }

    // Members are destroyed in reverse order, so the grid would outlive the images declared after
    // it; TearDown() therefore releases it explicitly.
    CPieceGrid m_Grid;
    std::unique_ptr<CImage> m_pPicture;
    std::unique_ptr<CImage> m_pTarget;
};

TEST_F(PieceGridTest, NeighboursMateAndPiecesTileThePictureAtEverySize)
{
    LoadPuzzleFace();
    // Each row is width, height, columns, rows. Most of these do not divide evenly, and in the 2 x
    // 2 grid every piece is a corner. The smallest cells are 16 x 17 pixels, from 160 / 10 and 120
    // / 7.
    const int sizes[][4] = {{320, 240, 7, 7}, {320, 240, 6, 6}, {320, 240, 10, 10}, {320, 240, 9, 6},
                            {160, 120, 6, 6}, {160, 120, 2, 2}, {160, 120, 10, 7}};
    for (const auto& s : sizes)
        for (uint32_t seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(testing::Message() << s[2] << "x" << s[3] << " of " << s[0] << "x" << s[1] << " seed " << seed);
            // Seeding before each build lets a failing combination be repeated alone, whatever ran
            // before it.
            GameSrand(seed);
            ASSERT_TRUE(Build(s[0], s[1], s[2], s[3]));
            // Square pieces would pass both checks below as well, so a margin above 0 is what
            // proves that tabs were cut.
            EXPECT_GT(m_Grid.GetShape(1).m_nMarginX, 0) << "tabs from the puzzle face";
            ExpectEveryNeighbourMates();
            ExpectPiecesTileThePicture(s[0], s[1]);
        }
}

TEST_F(PieceGridTest, SevenBySevenCellsAndBorderPiecesReachThePictureEdge)
{
    LoadPuzzleFace();
    ASSERT_TRUE(Build(320, 240, 7, 7));
    EXPECT_EQ(m_Grid.GetPieceCount(), 49);
    const CPuzzlePiece* first = m_Grid.GetPiece(0, 0);
    const CPuzzlePiece* last = m_Grid.GetPiece(6, 6);
    EXPECT_EQ(first->m_nCellX, 2);  // the leftover 5 and 2 pixels split 2 + 3 and 1 + 1
    EXPECT_EQ(first->m_nCellY, 1);
    EXPECT_EQ(m_Grid.GetPiece(1, 1)->m_nCellX - first->m_nCellX, 45);
    EXPECT_EQ(m_Grid.GetPiece(1, 1)->m_nCellY - first->m_nCellY, 34);
    // The cells are 320 / 7 = 45 by 240 / 7 = 34 pixels. They end at 2 + 7 * 45 = 317 and 1 + 7 *
    // 34 = 239, which leaves 3 columns on the right and 1 row at the bottom.
    EXPECT_EQ(last->m_nCellX + 45, 317);
    EXPECT_EQ(last->m_nCellY + 34, 239);
    // Column 7 must give null and not run on into the first piece of the next row.
    EXPECT_EQ(m_Grid.GetPiece(7, 0), nullptr);
    EXPECT_EQ(m_Grid.GetPiece(0, -1), nullptr);

    m_Grid.DrawAll();
    EXPECT_EQ(Target(100, 100), 0xFF00FFu) << "drawn into the working image only";
    EXPECT_TRUE(m_Grid.Update());
    // All these points lie in the leftover strips outside the cells, which span x 2 to 316 and y 1
    // to 238. They turn grey only because the flat sides of border pieces reach out through the
    // margin.
    for (const auto& p : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {1, 120}, {318, 120}, {160, 0}})
        EXPECT_EQ(Target(p.first, p.second), 0x646464u) << p.first << "," << p.second << " is covered in grey";
}

TEST_F(PieceGridTest, StatesPercentagesAndFades)
{
    LoadPuzzleFace();
    ASSERT_TRUE(Build(160, 120, 6, 6));
    EXPECT_EQ(m_Grid.GetPercent(PIECE_COVERED), 100);
    // This call takes up the drawing left over from Build(), so the next one has nothing to
    // report.
    m_Grid.Update();
    EXPECT_FALSE(m_Grid.Update()) << "nothing changed";
    m_Grid.SetPieceState(0, 0, PIECE_COVERED, true);
    EXPECT_FALSE(m_Grid.Update()) << "a piece set to its own state neither fades nor redraws";

    // Row by row, this sets every piece but the last, (5, 5), which is kept for the fade below.
    for (int i = 0; i < 35; ++i)
        m_Grid.SetPieceState(i % 6, i / 6, PIECE_PLAYER, false);
    EXPECT_EQ(m_Grid.CountState(PIECE_PLAYER), 35);
    // 35 of 36 is 97.2 and 1 of 36 is 2.8. Both are cut down, so the percentages need not add up
    // to 100, and 100 means that every piece is in that state.
    EXPECT_EQ(m_Grid.GetPercent(PIECE_PLAYER), 97) << "never rounded up";
    EXPECT_EQ(m_Grid.GetPercent(PIECE_COVERED), 2);
    EXPECT_TRUE(m_Grid.Update());
    // A piece fully shown holds the picture's own pixels inside its outline.
    const CPuzzlePiece* shown = m_Grid.GetPiece(2, 2);
    // The cells are 26 x 20 pixels, so this is the middle of the piece, clear of its outline.
    const int cx = shown->m_nCellX + 13, cy = shown->m_nCellY + 10;
    EXPECT_EQ(Target(cx, cy), PictureColour(cx, cy));

    // The last piece fades in over 800 ms from grey to the picture.
    const CPuzzlePiece* last = m_Grid.GetPiece(5, 5);
    const int lx = last->m_nCellX + 13, ly = last->m_nCellY + 10;
    m_Grid.SetPieceState(5, 5, PIECE_PLAYER, true);
    // The state and the percentage change at once; only the drawing lags behind during the fade.
    EXPECT_EQ(m_Grid.GetPieceState(5, 5), PIECE_PLAYER);
    EXPECT_EQ(m_Grid.GetPercent(PIECE_PLAYER), 100);
    g_nGameTime += 400;
    EXPECT_TRUE(m_Grid.Update());
    const DWORD half = Target(lx, ly);
    EXPECT_NE(half, PictureColour(lx, ly));
    EXPECT_NE(half, 0x646464u);
    g_nGameTime += 400;
    EXPECT_TRUE(m_Grid.Update());
    EXPECT_EQ(Target(lx, ly), PictureColour(lx, ly));
    // The call before drew the final frame, and the clock has not moved since.
    EXPECT_FALSE(m_Grid.Update()) << "the fade is over";

    // The opponent's black, and nothing outside the grid.
    m_Grid.SetPieceState(5, 5, PIECE_OPPONENT, false);
    // A position outside the 6 x 6 grid and an unknown state are both ignored, so the redraw below
    // comes from piece (5, 5) alone.
    m_Grid.SetPieceState(9, 9, PIECE_OPPONENT, false);
    m_Grid.SetPieceState(0, 0, 7, false);
    EXPECT_EQ(m_Grid.GetPieceState(9, 9), PIECE_NONE);
    EXPECT_EQ(m_Grid.GetPieceState(0, 0), PIECE_PLAYER);
    EXPECT_TRUE(m_Grid.Update());
    EXPECT_EQ(Target(lx, ly), 0x000000u);
}

TEST_F(PieceGridTest, WithoutAUsablePuzzleFaceThePiecesAreSquare)
{
    // The capture has to be in place before Build(), which writes the message looked for below.
    CLogCapture log;
    ASSERT_TRUE(Build(320, 240, 7, 7)) << "no puzzle face loaded";
    EXPECT_NE(log.Text().find("the pieces are square"), std::string::npos);
    ExpectEveryNeighbourMates();
    ExpectPiecesTileThePicture(320, 240);
    // Each piece is its cell, outlined, and border pieces reach the edge.
    const CPuzzlePiece* piece = m_Grid.GetPiece(3, 3);
    EXPECT_TRUE(m_Grid.Update());
    EXPECT_EQ(Target(0, 0), 0x646464u);
    EXPECT_EQ(Target(piece->m_nCellX + 20, piece->m_nCellY + 17), 0x646464u);
    EXPECT_NE(Target(piece->m_nCellX, piece->m_nCellY + 17), 0x646464u) << "the outline along the cell's edge";

    // A reference smaller than its cell, or with tabs longer than a cell, is refused.
    CGlyphBitmap small;
    small.m_nWidth = small.m_nPitch = small.m_nRows = 10;
    small.m_Bits.assign(100, 255);
    CPieceShape shape;
    EXPECT_FALSE(MakeReferenceShape(small, 45, 34, shape));
    // Around an 8 x 8 cell the 32 x 28 drawing would leave margins of 12 and 10 pixels, longer
    // than the cell itself. The next call fails because 28 rows cannot hold a cell of 29.
    EXPECT_FALSE(MakeReferenceShape(HandDrawnReference(), 8, 8, shape));
    EXPECT_FALSE(MakeReferenceShape(HandDrawnReference(), 20, 29, shape));
    EXPECT_TRUE(MakeReferenceShape(HandDrawnReference(), 20, 16, shape));
}

TEST_F(PieceGridTest, MasksCutFromAHandDrawnReference)
{
    CPieceShape reference;
    ASSERT_TRUE(MakeReferenceShape(HandDrawnReference(), 20, 16, reference));
    EXPECT_EQ(reference.m_nMarginX, 6);
    EXPECT_EQ(reference.m_nMarginY, 6);
    // Coordinates include the margin, so the cell's top left pixel is (6, 6).
    const auto at = [](const CPieceShape& s, int x, int y) { return s.m_Mask[y * s.m_nPitch + x]; };
    // Shape 58: top blank, right tab, bottom blank, left tab.
    CPieceShape shape;
    ComposeShape(reference, 58, 20, 16, shape);
    EXPECT_EQ(at(shape, 28, 11), 255) << "the right tab";
    EXPECT_EQ(at(shape, 3, 14), 255) << "the left tab";
    // The bottom tab covers columns 14 to 19 and rows 22 to 26; moved up by 16 it clears rows 6 to
    // 10.
    EXPECT_EQ(at(shape, 15, 7), 0) << "the top blank is the bottom tab moved up a cell";
    // Column 13 belongs to the top tab (12 to 15) but not to the bottom one, so this pixel would
    // be cleared if the blank were cut with the wrong tab.
    EXPECT_EQ(at(shape, 13, 7), 255) << "beside it the body";
    EXPECT_EQ(at(shape, 13, 20), 0) << "the bottom blank is the top tab moved down";
    EXPECT_EQ(at(shape, 14, 3), 0) << "no top tab";
    EXPECT_EQ(shape.m_Outline[14 * shape.m_nPitch + 6], 0) << "no outline where the left tab joins the body";
    EXPECT_EQ(shape.m_Outline[6 * shape.m_nPitch + 8], 255) << "the top edge";
    // Shape 6: flat top and left, so the corner fills and the piece reaches the margins.
    ComposeShape(reference, 6, 20, 16, shape);
    EXPECT_EQ(at(shape, 0, 0), 255);
    // Row 27 already lies beside the cell below, whose piece fills its own left margin; filling it
    // here too would cover those pixels twice.
    EXPECT_EQ(at(shape, 0, 27), 0) << "bottom-left: only the left side is flat";
    EXPECT_EQ(at(shape, 17, 24), 255) << "the bottom tab";
}

TEST_F(PieceGridTest, SaveBlockKeepsStatesAndMasksWithoutAFont)
{
    LoadPuzzleFace();
    ASSERT_TRUE(Build(160, 120, 6, 6));
    // Set with a fade, so that the block carries a fade end time to compare after loading.
    m_Grid.SetPieceState(1, 2, PIECE_PLAYER, true);
    m_Grid.SetPieceState(4, 4, PIECE_OPPONENT, false);
    std::vector<BYTE> block(200000);
    CSaveWriter out(block.data(), block.size());
    ASSERT_TRUE(m_Grid.Save(out));
    size_t bitmaps = 0;
    // Each shape stores two bitmaps of the same size, the mask and the outline.
    for (int k = 0; k < CPieceGrid::kShapes; ++k)
        bitmaps += 2 * m_Grid.GetShape(k).m_Mask.size();
    const size_t size = static_cast<size_t>(out.Position() - block.data());
    // Six header values, 11 values for each of the 36 pieces and 7 for each of the 65 shapes make
    // 24 + 1584 + 1820 = 3428 bytes before the bitmaps.
    EXPECT_EQ(size, 6 * 4 + 36 * 11 * 4 + 65 * 7 * 4 + bitmaps);
    // With the face gone, the loaded shapes can only come from the block. TearDown() calls Term()
    // once more.
    g_ZubText.Term();

    CPieceGrid loaded;
    CSaveReader in(block.data(), size);
    ASSERT_TRUE(loaded.Load(in));
    // Load() must read exactly as many bytes as Save() wrote, or whatever follows in a saved game
    // would be read from the wrong place.
    EXPECT_EQ(in.Room(), 0u);
    EXPECT_TRUE(loaded.IsInitialized());
    EXPECT_EQ(loaded.GetPieceState(1, 2), PIECE_PLAYER);
    EXPECT_EQ(loaded.GetPieceState(4, 4), PIECE_OPPONENT);
    EXPECT_EQ(loaded.GetPiece(1, 2)->m_nFadeEnd, m_Grid.GetPiece(1, 2)->m_nFadeEnd);
    for (int k = 0; k < CPieceGrid::kShapes; ++k)
        EXPECT_EQ(loaded.GetShape(k).m_Mask, m_Grid.GetShape(k).m_Mask) << k;
    // The block holds no images, so a loaded grid has to be attached to its display and images
    // before it can draw.
    ASSERT_TRUE(loaded.Attach(Display(), m_pTarget.get(), m_pPicture.get()));
    EXPECT_TRUE(loaded.Update());

    // Damaged blocks are refused.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // The piece records follow the header of 6 * 4 bytes; the offsets added to it below are those
    // of fields within the first record.
    const size_t piece0 = 24;
    const Case cases[] = {
        {"11 columns", 12, 11},
        {"one column", 12, 1},
        {"pieces not columns x rows", 20, 35},
        {"shape 65", piece0, 65},
        {"shape 0", piece0, 0},
        {"state 4", piece0 + 4, 4},
        {"previous state -1", piece0 + 8, 0xFFFFFFFF},
        {"cell far outside", piece0 + 16, 0x7FFFFFF0},
        {"negative cell", piece0 + 20, 0xFFFFFFF0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one 32-bit field is wrong at a time.
        std::vector<BYTE> bad(block.begin(), block.begin() + size);
        CSaveWriter patch(bad.data() + c.offset, 4);
        patch.Put32(c.value);
        CSaveReader badIn(bad.data(), bad.size());
        CPieceGrid grid;
        EXPECT_FALSE(grid.Load(badIn)) << c.what;
        // The reader must be marked as failed too, and the grid must not be left half loaded.
        EXPECT_FALSE(badIn.Ok()) << c.what;
        EXPECT_FALSE(grid.IsInitialized()) << c.what;
    }
    CSaveReader cut(block.data(), size - 1);
    CPieceGrid grid;
    EXPECT_FALSE(grid.Load(cut)) << "cut short";
}

// The grid on an engine of each depth: pieces fully shown hold the
// picture's own pixel bits, and a piece half way through its fade blends
// the fading colour and the picture.
class PieceGridDepthTest : public EngineFixture, public testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        m_Grid.Release();
        m_pTarget.reset();
        m_pPicture.reset();
        EngineFixture::TearDown();
    }
    // Reads the bytes as stored, without widening them to a 24-bit colour, so that pixels can be
    // compared exactly at 16 bits as well. The value is taken before Unlock(), while the pointer
    // is still valid.
    static uint32_t RawPixel(CDirSurf* surface, int x, int y)
    {
        const BYTE* bits = surface->Lock(nullptr);
        const uint32_t value = ReadLeBytes(bits + y * surface->GetPitch() + x * surface->GetBytesPerPixel(),
                                           surface->GetBytesPerPixel());
        surface->Unlock();
        return value;
    }

    CPieceGrid m_Grid;
    std::unique_ptr<CImage> m_pPicture;
    std::unique_ptr<CImage> m_pTarget;
};

TEST_P(PieceGridDepthTest, ShownPiecesKeepThePicturesPixels)
{
    // The engine is started here and not in a SetUp() because the depth is the test's parameter;
    // the images need it running.
    Start(GetParam());
    m_pPicture = std::make_unique<CImage>(&m_core, 0);
    m_pTarget = std::make_unique<CImage>(&m_core, 0);
    ASSERT_TRUE(m_pPicture->Create(160, 120, false, true));
    ASSERT_TRUE(m_pTarget->Create(160, 120, false, true));
    ASSERT_EQ(m_pPicture->GetSurface()->GetBpp(), GetParam());
    // The formula reaches 159 * 977 + 119 * 131 = 170,932, more than 16 bits hold, so the value is
    // masked to the depth.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            m_pPicture->GetSurface()->PlotPixel(x, y, static_cast<DWORD>(x * 977 + y * 131) & (GetParam() == 16 ? 0xFFFF : 0xFFFFFF));
    g_nGameTime = 1000;
    ASSERT_TRUE(m_Grid.Build(Display(), m_pTarget.get(), m_pPicture.get(), 6, 6));
    // Only column 5 fades; the other five are shown in full at once and can be compared bit by
    // bit.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            m_Grid.SetPieceState(c, r, PIECE_PLAYER, c == 5);
    g_nGameTime += 400;
    ASSERT_TRUE(m_Grid.Update());
    CDirSurf* target = m_pTarget->GetSurface();
    CDirSurf* picture = m_pPicture->GetSurface();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) {
            const CPuzzlePiece* piece = m_Grid.GetPiece(c, r);
            // Nine samples a piece, at 4, 10 and 16 across and 4, 9 and 14 down, stay inside the
            // 26 x 20 cell and off its edges.
            for (int dy = 4; dy < 16; dy += 5)
                for (int dx = 4; dx < 22; dx += 6) {
                    const int x = piece->m_nCellX + dx, y = piece->m_nCellY + dy;
                    ASSERT_EQ(RawPixel(target, x, y), RawPixel(picture, x, y)) << c << "," << r << " at " << x << "," << y;
                }
        }
    // Column 5 half way through its fade: grey gone half way to black, the
    // picture over it at opacity 127.
    const CPuzzlePiece* fading = m_Grid.GetPiece(5, 2);
    const int x = fading->m_nCellX + 13, y = fading->m_nCellY + 10;
    const DWORD seen = PixelAt(target, x, y), source = PixelAt(picture, x, y);
    for (int shift : {0, 8, 16}) {
        // 0x32 is 50, half of the grey's 100. For a picture channel of 200 this gives 50 * 128 /
        // 255 + 200 * 127 / 255 = 25.1 + 99.6, about 125.
        const double expected = 0x32 * 128 / 255.0 + ((source >> shift) & 255) * 127 / 255.0;
        // A 5-bit channel moves in steps of about 8, hence the wider tolerance at 16 bits.
        EXPECT_NEAR((seen >> shift) & 255, expected, GetParam() == 16 ? 10 : 2) << shift;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, PieceGridDepthTest, testing::Values(16, 32));
