// Run-length sprites: round trips through our compressed-PID writer at 8, 16
// and 32 bits, runs and gaps, clipping and mirroring, the effect modes and
// their fall-back without a table, refusals of damaged data, and compressed
// PIDs loaded and drawn as images.
#include <gtest/gtest.h>

#include <cstring>

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/RleSprite.h"
#include "libs/core/ByteOrder.h"
#include "libs/graphics/DisplayObject.h"
#include "tests/libs/graphics/EngineFixture.h"
#include "tests/support/PaletteImageWriters.h"

namespace {

// Marks a transparent pixel. The tests turn it into the expectation that the destination keeps
// what it held before the draw.
constexpr int kClear = SRlePidImage::kRleClear;
// Surface() fills with this, so a transparent pixel, or one beside the sprite, must still read
// 0x5A after a draw.
constexpr DWORD kBackground = 0x5A;

// A width by height image: index x + 10 y, with the pixels where (x + y) % 3
// is 0 transparent.
SRlePidImage Checkered(int width, int height)
{
    // With width 4 the first row is clear, 1, 2, clear and the second 10, 11, clear, 13. Up to
    // width 10 an index belongs to one position, so a pixel drawn in the wrong place shows a wrong
    // value.
    SRlePidImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back((x + y) % 3 == 0 ? kClear : x + 10 * y);
    return image;
}

// Rows of opaque runs 1, 2, 3, ... pixels long with one clear pixel between,
// so that every copy length up to the longest run is drawn.
SRlePidImage GrowingRuns(int width, int height)
{
    // At width 140 row 0 holds runs of 1 to 15 pixels (135 pixels with their gaps) and then 5
    // pixels of the run of 16. Row y starts with a run of 1 + y, so the same x falls at a
    // different place in a run from row to row.
    SRlePidImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0, run = 1 + y, left = run; x < width; ++x) {
            // A spent run costs one clear pixel and starts the next one, which is one longer: 1
            // opaque, clear, 2 opaque, clear, 3 opaque.
            if (left == 0) {
                image.pixels.push_back(kClear);
                left = ++run;
            } else {
                // Neighbours differ by 7 modulo 250, so a copy that slips by one pixel shows up,
                // and the value stays within 0 to 249, a valid palette index.
                image.pixels.push_back((x * 7 + y) % 250);
                --left;
            }
        }
    return image;
}

// A palette entry as a surface of that depth holds it (the index at 8 bits).
DWORD Shown(const RgbPalette& rgb, int index, int depth)
{
    // An entry is three bytes, and the first goes to the highest channel of the result. For bytes
    // 255, 128, 64 the 16-bit value is 31 << 11 | 32 << 5 | 8 = 0xFC08 and the 32-bit value
    // 0xFF8040. Both layouts match the masks that SetFormat installs.
    const BYTE* c = &rgb[index * 3];
    return depth == 8    ? DWORD(index)
           : depth == 16 ? DWORD(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3))
                         : DWORD((c[0] << 16) | (c[1] << 8) | c[2]);
}

// Returns the stored value at the surface's own depth, with no conversion to a colour, so it
// compares directly with what Shown gives. The coordinates are not checked; callers keep them on
// the surface.
DWORD RawPixel(CDirSurf* surface, int x, int y)
{
    const BYTE* bits = surface->Lock(nullptr);
    // Rows are a pitch apart, which may be more than the width times the pixel size. The value is
    // copied out before Unlock, because the pointer holds only while the surface is locked.
    DWORD value = ReadLeBytes(bits + y * surface->GetPitch() + x * surface->GetBytesPerPixel(),
                              surface->GetBytesPerPixel());
    surface->Unlock();
    return value;
}

// A DirectDraw manager without a window, with surfaces of any depth.
class RleSpriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs on a manager that
        // did not start.
        ASSERT_TRUE(m_mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        SetFormat(16);
    }
    void TearDown() override
    {
        // The shade lookup is shared by all sprites, and SixteenBitEffectModes points it at a
        // table on its own stack. Cleared here, it cannot outlive that table, and
        // ModesWithoutTheirTableDrawPlain can rely on there being none.
        CRleSprite::SetShadeLookup(nullptr);
        m_mgr.Shutdown(true);
    }
    static void SetFormat(int bpp)
    {
        // The channel format is global state that outlives a sprite, so SetUp puts it back to
        // 5-6-5 for each test. A depth of 8 takes the 8-8-8 masks too, which does no harm as the
        // expected values there are bare indices.
        if (bpp == 16)
            SetChannelFormat(0xF800, 0x07E0, 0x001F);
        else
            SetChannelFormat(0xFF0000, 0x00FF00, 0x0000FF);
    }
    CDirSurf* Surface(int width, int height, int bpp)
    {
        CDirSurf* surface = m_mgr.CreateBlankSurface(width, height, bpp, 0, 0xFFFFFFFFu);
        EXPECT_NE(surface, nullptr);
        surface->Fill(kBackground);
        return surface;
    }
    bool Load(CRleSprite& sprite, const std::vector<uint8_t>& pid, int depth)
    {
        return sprite.LoadFromPid(pid.data(), pid.size(), depth);
    }
    // The one pixel of a 1 by 1 image drawn in a mode over a destination pixel.
    DWORD DrawOne(const SRlePidImage& image, int depth, int mode, const SRleTable* table, int level, DWORD dst)
    {
        CRleSprite sprite;
        EXPECT_TRUE(Load(sprite, WriteRlePid(image), depth));
        // The mode is set after loading because the PID's own flags can choose one, as 0x40 does
        // in ModeTwoFlagWithoutATableStillDraws.
        sprite.SetMode(mode, table);
        sprite.SetLevel(level);
        CDirSurf* surface = Surface(1, 1, depth);
        // Replaces the background with the destination pixel, which the table and blend modes read
        // as an input.
        surface->Fill(dst);
        EXPECT_TRUE(DrawAt(sprite, surface, 0, 0)) << mode;
        return RawPixel(surface, 0, 0);
    }
    // The whole sprite at (x, y).
    static bool DrawAt(CRleSprite& sprite, CDirSurf* surface, int x, int y, bool mirrorX = false, bool mirrorY = false)
    {
        // Both rectangles include their right and bottom edges, unlike the usual Win32 convention,
        // hence the - 1. A 4 by 3 sprite at (2, 1) gets the destination {2, 1, 5, 3}.
        const RECT dest{x, y, x + sprite.GetWidth() - 1, y + sprite.GetHeight() - 1};
        const RECT source{0, 0, sprite.GetWidth() - 1, sprite.GetHeight() - 1};
        return sprite.Draw(dest, surface, source, mirrorX, mirrorY);
    }

    CDDrawMgr m_mgr;
};

TEST_F(RleSpriteTest, GapsSkipAndRunsDrawTheirValues)
{
    // One row of six: 0x83 skips three pixels, 0x03 draws the three values after it.
    std::vector<uint8_t> pid(32, 0);
    // The header is 32 bytes of little-endian words: flags at byte 4, width at 8, height at 12,
    // with the run codes straight after it. No palette follows, which is enough at 8 bits, where
    // the indices are drawn as they stand.
    WriteLe32(pid.data() + 4, 0x20);
    WriteLe32(pid.data() + 8, 6);
    WriteLe32(pid.data() + 12, 1);
    pid.insert(pid.end(), {0x83, 0x03, 7, 8, 9});
    CRleSprite sprite;
    ASSERT_TRUE(Load(sprite, pid, 8));
    CDirSurf* surface = Surface(6, 1, 8);
    ASSERT_TRUE(DrawAt(sprite, surface, 0, 0));
    const DWORD expected[] = {kBackground, kBackground, kBackground, 7, 8, 9};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(RawPixel(surface, x, 0), expected[x]) << x;
}

TEST_F(RleSpriteTest, RoundTripsThroughOurWriterAtEveryDepth)
{
    // The images are taken by value because the elements of an initializer list are const and the
    // palette is added inside the loop.
    for (SRlePidImage image : {Checkered(9, 5), GrowingRuns(140, 3)}) {
        image.palette = MakeTestPalette();
        // The index is reported back but does not make pixels transparent: in the 140-wide image
        // pixel (36, 1) holds (36 * 7 + 1) % 250 = 3 inside a run and is expected in its palette
        // colour.
        image.transparentIndex = 3;
        const int w = image.width, h = image.height;
        for (int depth : {8, 16, 32}) {
            SCOPED_TRACE(testing::Message() << w << " wide at " << depth);
            // Must come before the load, which at 16 and 32 bits turns the indices into colours of
            // the current channel format.
            SetFormat(depth);
            CRleSprite sprite;
            ASSERT_TRUE(Load(sprite, WriteRlePid(image), depth));
            EXPECT_EQ(sprite.GetWidth(), w);
            EXPECT_EQ(sprite.GetHeight(), h);
            EXPECT_EQ(sprite.GetTransparentIndex(), 3);
            EXPECT_EQ(sprite.GetSourcePixelSize(), depth / 8);
            // The margin leaves room to see overdraw. For the 9 by 5 image the surface is 12 by 8
            // and the sprite covers x 2 to 10 and y 1 to 5, so (11, 1) lies just right of its
            // first row.
            CDirSurf* surface = Surface(w + 3, h + 3, depth);
            ASSERT_TRUE(DrawAt(sprite, surface, 2, 1));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int index = image.pixels[y * w + x];
                    const DWORD expected = index == kClear ? kBackground : Shown(image.palette, index, depth);
                    ASSERT_EQ(RawPixel(surface, x + 2, y + 1), expected) << x << "," << y;
                }
            EXPECT_EQ(RawPixel(surface, 0, 0), kBackground);
            EXPECT_EQ(RawPixel(surface, w + 2, 1), kBackground);
        }
    }
}

TEST_F(RleSpriteTest, KeptIndicesDrawThroughThePaletteOntoDeeperSurfaces)
{
    SRlePidImage image = Checkered(4, 2);
    image.palette = MakeTestPalette();
    // With this flag the load keeps one-byte indices even for a 32-bit display, so the palette
    // lookup happens in the draw instead. Without it the source pixel size would be 4, as in the
    // round trip above.
    image.flags = 0x200;
    SetFormat(32);
    CRleSprite sprite;
    ASSERT_TRUE(Load(sprite, WriteRlePid(image), 32));
    EXPECT_EQ(sprite.GetSourcePixelSize(), 1);
    CDirSurf* surface = Surface(4, 2, 32);
    ASSERT_TRUE(DrawAt(sprite, surface, 0, 0));
    EXPECT_EQ(RawPixel(surface, 1, 0), Shown(image.palette, image.pixels[1], 32));
}

TEST_F(RleSpriteTest, ClipsAndMirrorsTheSourceRectangle)
{
    const SRlePidImage image = Checkered(7, 4);
    CRleSprite sprite;
    ASSERT_TRUE(Load(sprite, WriteRlePid(image), 8));
    const RECT source{2, 1, 5, 3};  // 4 by 3
    const struct {
        bool mirrorX, mirrorY;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mirrorX << c.mirrorY);
        // A new surface per case, so that pixels from the previous mirroring cannot satisfy this
        // one.
        CDirSurf* surface = Surface(10, 6, 8);
        ASSERT_TRUE(sprite.Draw(RECT{3, 2, 6, 4}, surface, source, c.mirrorX, c.mirrorY));
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 4; ++dx) {
                // Mirroring turns the source rectangle about itself, not the whole sprite. With
                // both flags the corner (3, 2) shows sprite pixel (5, 3), which is 35; without
                // them it shows (2, 1), which is clear.
                const int sx = c.mirrorX ? source.right - dx : source.left + dx;
                const int sy = c.mirrorY ? source.bottom - dy : source.top + dy;
                const int index = image.pixels[sy * 7 + sx];
                ASSERT_EQ(RawPixel(surface, 3 + dx, 2 + dy), index == kClear ? kBackground : DWORD(index))
                    << dx << "," << dy;
            }
        // Nothing outside the destination.
        EXPECT_EQ(RawPixel(surface, 2, 2), kBackground);
        EXPECT_EQ(RawPixel(surface, 7, 4), kBackground);
    }
}

TEST_F(RleSpriteTest, MirroredLeftRightTheFirstRunLandsAtTheRightEdge)
{
    SRlePidImage image;
    image.width = 5;
    image.height = 1;
    // Mirrored, pixel x lands at 4 - x, so 1 goes to x = 4 and 2 to x = 3. Moving the run without
    // reversing its pixels would swap the two values, and ignoring the trailing gap would put them
    // at the wrong edge.
    image.pixels = {1, 2, kClear, kClear, kClear};
    CRleSprite sprite;
    ASSERT_TRUE(Load(sprite, WriteRlePid(image), 8));
    CDirSurf* surface = Surface(5, 1, 8);
    ASSERT_TRUE(DrawAt(sprite, surface, 0, 0, true));
    EXPECT_EQ(RawPixel(surface, 4, 0), 1u);
    EXPECT_EQ(RawPixel(surface, 3, 0), 2u);
    EXPECT_EQ(RawPixel(surface, 0, 0), kBackground);
}

TEST_F(RleSpriteTest, RectanglesOutsideTheSpriteOrSurfaceDrawNothing)
{
    CRleSprite sprite;
    ASSERT_TRUE(Load(sprite, WriteRlePid(Checkered(4, 3)), 8));
    CDirSurf* surface = Surface(8, 8, 8);
    // The sprite covers 0 to 3 by 0 to 2 and the surface 0 to 7 both ways. Draw refuses such
    // rectangles instead of clipping them, so a caller must clip first.
    const struct {
        RECT dest, source;
    } cases[] = {
        {{0, 0, 4, 2}, {0, 0, 4, 2}},    // one pixel wider than the sprite
        {{0, 0, 3, 3}, {0, 0, 3, 3}},    // one row taller
        {{-1, 0, 2, 2}, {0, 0, 3, 2}},   // left of the surface
        {{5, 6, 8, 8}, {0, 0, 3, 2}},    // past the surface's corner
        {{0, 0, 2, 2}, {0, 0, 3, 2}},    // sizes differ
        {{0, 0, 3, 2}, {2, 0, 1, 2}},    // empty source
    };
    for (const auto& c : cases)
        EXPECT_FALSE(sprite.Draw(c.dest, surface, c.source, false, false)) << c.dest.left << "," << c.dest.right;
    // Checked after all the refusals, so a draw that wrote some rows before it gave up would be
    // caught too.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(RawPixel(surface, x, y), kBackground);
}

TEST_F(RleSpriteTest, RefusesDataThatDoesNotHoldItsRuns)
{
    SRlePidImage withPalette = Checkered(4, 2);
    withPalette.palette = MakeTestPalette();
    const std::vector<uint8_t> good = WriteRlePid(withPalette);
    // Builds a PID from bare run codes with no palette. The 32 zero bytes go in first, because the
    // three words are then written into them at fixed offsets.
    auto header = [](uint32_t flags, uint32_t width, uint32_t height, std::vector<uint8_t> runs) {
        runs.insert(runs.begin(), 32, 0);
        WriteLe32(runs.data() + 4, flags);
        WriteLe32(runs.data() + 8, width);
        WriteLe32(runs.data() + 12, height);
        return runs;
    };
    // Without a palette the runs come last. Pixel (3, 1) is opaque with index 13, so the byte
    // taken off is a pixel value that its run code still promises.
    std::vector<uint8_t> truncated = WriteRlePid(Checkered(4, 2));
    truncated.pop_back();
    // In a row of 4, code 0x05 promises five pixels and 0x85 skips five, so both overrun. Code
    // 0x84 fills one row exactly and leaves nothing for a second. Flags 0xA0 add the palette bit
    // 0x80 to 0x20, but the data is only 33 bytes long.
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        int depth;
    } cases[] = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 31), 8},
        {"palette flag but under 800 bytes", header(0xA0, 4, 1, {0x84}), 8},
        {"a run past the width", header(0x20, 4, 1, {0x05, 1, 2, 3, 4, 5}), 8},
        {"a gap past the width", header(0x20, 4, 1, {0x85}), 8},
        {"runs end before the last row", header(0x20, 4, 2, {0x84}), 8},
        {"a run's pixels cut off", truncated, 8},
        {"no width", header(0x20, 0, 1, {}), 8},
        {"negative height", header(0x20, 4, 0xFFFFFFFFu, {0x84}), 8},
        {"a 24-bit display", good, 24},
        {"16 bits without colours", WriteRlePid(Checkered(4, 2)), 16},
    };
    for (const auto& c : cases) {
        CRleSprite sprite;
        EXPECT_FALSE(sprite.LoadFromPid(c.data.data(), c.data.size(), c.depth)) << c.what;
        // A refused sprite reports no width, so it cannot pass for a loaded one.
        EXPECT_EQ(sprite.GetWidth(), 0) << c.what;
    }
    // The counterpart to the refusals: the same bytes that fail for a 24-bit display load at 16
    // bits.
    CRleSprite sprite;
    EXPECT_TRUE(Load(sprite, good, 16));
}

// One opaque pixel of index 5 drawn over a destination of index 2 (8 bits)
// in each table mode.
TEST_F(RleSpriteTest, EightBitEffectModesReadTheirTable)
{
    SRleTable table;
    table.bytes.resize(256 * 256);
    for (size_t i = 0; i < table.bytes.size(); ++i)
        table.bytes[i] = static_cast<uint8_t>((i * 31) >> 3);
    // With these inputs the modes read different entries: 5 + 2 * 256 = 517 holds 211, 40 + 2 *
    // 256 = 552 holds 91 and 5 * 256 + 40 = 1320 holds 251. A mode that swapped its row and column
    // would give another result.
    const int src = 5, dst = 2, level = 40;
    // The fade mode takes both ends from the table's second row, mixes them by level / 255 and
    // looks the result up in the first row. Here a is 231 and b is 243, so 12 * 40 / 255 = 1 leads
    // to entry 232, which holds 131.
    const int a = table.bytes[256 + dst], b = table.bytes[256 + src];
    const struct {
        int mode;
        DWORD expected;
    } cases[] = {
        {RLE_MODE_PLAIN, DWORD(src)},
        {RLE_MODE_TABLE_SRC_DST, table.bytes[src + dst * 256]},
        {RLE_MODE_TABLE_LEVEL_DST, table.bytes[level + dst * 256]},
        {RLE_MODE_TABLE_SRC_LEVEL, table.bytes[src * 256 + level]},
        {RLE_MODE_LEVEL, DWORD(level)},
        {RLE_MODE_TABLE_FADE, table.bytes[(b - a) * level / 255 + a]},
    };
    SRlePidImage image;
    image.width = image.height = 1;
    image.pixels = {src};
    for (const auto& c : cases)
        EXPECT_EQ(DrawOne(image, 8, c.mode, &table, level, dst), c.expected) << c.mode;
}

TEST_F(RleSpriteTest, SixteenBitEffectModes)
{
    SetFormat(16);
    SRleTable words;
    words.words.resize(65536);
    for (size_t i = 0; i < words.words.size(); ++i)
        words.words[i] = static_cast<uint16_t>(i * 3 + 1);
    // The shade lookup is indexed by the destination pixel. Only 0x1234 has a nonzero entry, so
    // reaching word 77 + 3 * 4096 = 12365 proves that the destination was looked up and that the
    // source's high nibble chose the block of 4096.
    SRleTable shade;
    shade.words.assign(65536, 0);
    shade.words[0x1234] = 77;
    CRleSprite::SetShadeLookup(&shade);
    const uint16_t dst = 0x1234;
    const int src = 0x35;
    const int level = 128;
    // The level of 0 to 255 is cut to 32 steps, so 128 uses step 16, with one table per channel.
    // The expected values come from the same Blend16, so the cases check which operands a mode
    // passes, not the blend arithmetic.
    const uint16_t* r = GetBlendTable(0, level >> 3);
    const uint16_t* g = GetBlendTable(1, level >> 3);
    const uint16_t* b = GetBlendTable(2, level >> 3);
    SRlePidImage image;
    image.width = image.height = 1;
    image.pixels = {src};
    image.palette = MakeTestPalette();
    const struct {
        int mode;
        uint32_t pidFlags;  // 0x200 keeps the indices
        DWORD expected;
    } cases[] = {
        {RLE_MODE_TABLE16, 0x200, words.words[src]},
        {RLE_MODE_TABLE16_BLEND, 0x200, Blend16(dst, words.words[src], r, g, b, true)},
        {RLE_MODE_SHADE16, 0x200, words.words[77 + (src >> 4) * 4096]},
        {RLE_MODE_BLEND16, 0,
         Blend16(dst, static_cast<uint16_t>(Shown(image.palette, src, 16)), r, g, b, true)},
    };
    for (const auto& c : cases) {
        // The table modes start from an index, so those cases keep the indices. The plain blend
        // needs pixels already converted to 16 bits, so its flags are 0.
        image.flags = c.pidFlags;
        EXPECT_EQ(DrawOne(image, 16, c.mode, &words, level, dst), c.expected) << c.mode;
    }
}

TEST_F(RleSpriteTest, ModesWithoutTheirTableDrawPlain)
{
    SRlePidImage image;
    image.width = image.height = 1;
    image.pixels = {9};
    SRleTable tooShort;
    tooShort.bytes.resize(100);
    const SRleTable* missing[] = {nullptr, &tooShort};
    // A table that is too short counts as missing. Mode 2 would read entry 9 + 0x5A * 256 = 23049,
    // far past the 100 bytes, so the draw falls back to the plain index.
    for (int mode : {2, 3, 4, 6})
        for (const SRleTable* table : missing)
            EXPECT_EQ(DrawOne(image, 8, mode, table, 128, kBackground), 9u) << mode;
    // Mode 7 without its shared shade lookup, too.
    image.palette = MakeTestPalette();
    image.flags = 0x200;
    // This table is complete, so the missing shade lookup is the one reason to fall back. Had the
    // table been used, the pixel would read 0xBEEF instead of the palette's colour for index 9.
    SRleTable words;
    words.words.resize(65536, 0xBEEF);
    EXPECT_EQ(DrawOne(image, 16, RLE_MODE_SHADE16, &words, 128, kBackground), Shown(image.palette, 9, 16));
}

TEST_F(RleSpriteTest, ModesWhosePixelSizesDoNotFitDrawNothing)
{
    SRleTable table;
    // Both kinds of table are full size, so a refusal here comes from the pixel sizes or the mode;
    // a missing table would draw plain instead of failing.
    table.bytes.resize(65536);
    table.words.resize(65536);
    SRlePidImage image = Checkered(2, 1);
    CRleSprite indices;
    ASSERT_TRUE(Load(indices, WriteRlePid(image), 8));
    image.palette = MakeTestPalette();
    CRleSprite converted;
    ASSERT_TRUE(Load(converted, WriteRlePid(image), 16));
    const struct {
        CRleSprite* sprite;
        int mode;
        int surfaceBpp;
    } cases[] = {
        {&indices, RLE_MODE_BLEND16, 8},        // needs 16-bit pixels
        {&indices, RLE_MODE_TABLE16, 8},        // needs a 16-bit surface
        {&converted, RLE_MODE_TABLE_SRC_DST, 16},  // needs indices
        {&converted, RLE_MODE_PLAIN, 32},       // made for 16 bits
        {&indices, RLE_MODE_NONE, 8},
        {&indices, 12, 8},
    };
    for (const auto& c : cases) {
        // The two sprites are shared between the cases and keep their mode, so it is set again
        // before each draw.
        c.sprite->SetMode(c.mode, &table);
        EXPECT_FALSE(DrawAt(*c.sprite, Surface(2, 1, c.surfaceBpp), 0, 0)) << c.mode;
    }
}

// Compressed PIDs through images, with an engine at 16 bits.
class RleImageTest : public EngineFixture {
protected:
    void SetUp() override { Start(16); }
};

TEST_F(RleImageTest, CompressedPidsBecomeRunLengthImages)
{
    SRlePidImage image = Checkered(8, 4);
    image.palette = MakeTestPalette();
    image.offsetX = 3;
    image.offsetY = -2;
    const std::vector<uint8_t> pid = WriteRlePid(image);
    CImage picture(&m_core, 1);
    ASSERT_TRUE(picture.LoadFromMemory(pid.data(), IMAGE_FORMAT_PID, static_cast<DWORD>(pid.size()), true, false));
    // A compressed PID is held as a run-length sprite in place of a surface, so code that uses an
    // image must expect GetSurface to be null.
    ASSERT_NE(picture.GetRleSprite(), nullptr);
    EXPECT_EQ(picture.GetSurface(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 8);
    EXPECT_EQ(picture.GetHotspotY(), 2);
    EXPECT_EQ(picture.GetOffsetX(), 3);
    EXPECT_EQ(picture.GetOffsetY(), -2);
    EXPECT_EQ(picture.GetBlitFlags(), DWORD(DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));

    // Drawn over the left edge of the back buffer: only the visible part lands.
    CDisplayBuffer* back = Display()->GetBack();
    back->GetSurface()->Fill(0);
    SDrawState object;
    object.x = 0;  // left = 0 - 4 + 3 = -1
    // The hotspot and the offset give the top row: 10 - 2 - 2 = 6. Across, the sprite spans -1 to
    // 6, and the columns 0 to 6 that remain make the drawn width of 7.
    object.y = 10;
    picture.Draw(object, back, 0);
    ASSERT_EQ(object.drawnMarker, 0);
    EXPECT_EQ(object.drawnRect.left, 0);
    EXPECT_EQ(object.drawnWidth, 7);
    // Sprite pixel (1, 0) is opaque and lands at (0, 6).
    EXPECT_EQ(RawPixel(back->GetSurface(), 0, 6), Shown(image.palette, image.pixels[1], 16));
    EXPECT_EQ(RawPixel(back->GetSurface(), 2, 6), 0u);  // sprite pixel (3, 0) is clear
    picture.Release();
    EXPECT_EQ(picture.GetRleSprite(), nullptr);
}

TEST_F(RleImageTest, ModeTwoFlagWithoutATableStillDraws)
{
    SRlePidImage image = Checkered(4, 1);
    image.palette = MakeTestPalette();
    image.flags = 0x40;  // draw mode 2, whose table nobody sets
    const std::vector<uint8_t> pid = WriteRlePid(image);
    CImage picture(&m_core, 1);
    ASSERT_TRUE(picture.LoadFromMemory(pid.data(), IMAGE_FORMAT_PID, static_cast<DWORD>(pid.size()), false, false));
    EXPECT_EQ(picture.GetRleSprite()->GetMode(), RLE_MODE_TABLE_SRC_DST);
    CDisplayBuffer* back = Display()->GetBack();
    back->GetSurface()->Fill(0);
    SDrawState object;
    // The hotspot of a 4 by 1 image is (2, 0), so the sprite starts at (0, 0) and its opaque pixel
    // (1, 0) lands at (1, 0).
    object.x = 2;
    object.y = 0;
    picture.Draw(object, back, 0);
    EXPECT_EQ(object.drawnMarker, 0);
    EXPECT_NE(RawPixel(back->GetSurface(), 1, 0), 0u);
}

TEST_F(RleImageTest, ADisplayObjectsEffectSetsTheModeAndLevel)
{
    SRlePidImage image = Checkered(4, 1);
    image.palette = MakeTestPalette();
    const std::vector<uint8_t> pid = WriteRlePid(image);
    CImage picture(&m_core, 1);
    ASSERT_TRUE(picture.LoadFromMemory(pid.data(), IMAGE_FORMAT_PID, static_cast<DWORD>(pid.size()), false, false));
    CDisplayBuffer* back = Display()->GetBack();
    CDisplayObject object(&m_core, 1, 0);
    object.InitPosition(2, 0);
    object.m_nEffectMode = RLE_MODE_LEVEL;
    object.m_nEffectParam2 = 0x1F;
    // The effect fields are already set when the first draw runs disabled, which shows that the
    // switch alone decides. Level mode paints the level itself, 0x1F, over opaque pixels.
    for (int enabled : {0, 1}) {
        back->GetSurface()->Fill(0);
        object.m_nEffectEnable = enabled;
        object.DrawImage(&picture, back);
        EXPECT_TRUE(object.IsDrawn());
        EXPECT_EQ(RawPixel(back->GetSurface(), 1, 0), enabled ? 0x1Fu : Shown(image.palette, image.pixels[1], 16));
    }
    // The mode is stored in the image's sprite and stays there after the draw, so the enabled pass
    // has to come last for this to hold.
    EXPECT_EQ(picture.GetRleSprite()->GetMode(), RLE_MODE_LEVEL);
}

}  // namespace
