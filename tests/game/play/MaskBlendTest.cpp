// Mask blending of the jigsaw pieces in each pixel layout against the plain
// blend formula, the whole-weight copy, clipping and the layouts chosen
// from the display's channel format.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/MaskBlend.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/ByteOrder.h"

namespace {

// Blends single pixels and small masks into byte buffers and reads the result back, so no display
// is needed. Colours are given as 24-bit RGB and turned into a layout's own bits by Pack; the
// blend functions then work on the raw pixels. The same cases run over the table of four layouts,
// with BlendOne as the shared path for one pixel. Clipping and the choice of a layout from a
// channel format are checked apart from that.
struct LayoutCase {
    const char* name;
    CPixelLayout layout;
};

const LayoutCase kLayouts[] = {
    {"565", CPixelLayout::Rgb565()},
    {"555", CPixelLayout::Rgb555()},
    {"24-bit", CPixelLayout::Rgb888(3)},
    {"32-bit", CPixelLayout::Rgb888(4)},
};

// One pixel blended through BlendMaskColor into a 1 x 1 target.
DWORD BlendOne(const CPixelLayout& layout, DWORD dstRgb, DWORD srcRgb, int mask, int opacity)
{
    // Four bytes hold the widest layout; the narrower ones use only their first m_nBytes, both for
    // writing and for reading back.
    BYTE pixel[4] = {};
    WriteLeBytes(pixel, layout.m_nBytes, layout.Pack(dstRgb));
    const uint8_t maskBits[1] = {static_cast<uint8_t>(mask)};
    BlendMaskColor(CPixelRect{pixel, 4, 1, 1}, layout, CPlacedMask{maskBits, 1, 1, 1, 0, 0}, srcRgb, opacity);
    return ReadLeBytes(pixel, layout.m_nBytes);
}

}  // namespace

TEST(MaskBlendTest, PixelsFollowTheBlendFormulaAtEveryDepth)
{
    // Black and white give the largest differences, the two greys lie only 10 apart, and the last
    // two colours differ in each channel, so a swapped channel shows up.
    const DWORD colours[] = {0x000000, 0xFFFFFF, 0x646464, 0x6E6E6E, 0x12E0A7, 0xF00F80};
    // Pairs of mask and opacity. They include both kinds of zero, the smallest opacity, and cases
    // where only one or both of the two are partial.
    const int weights[][2] = {{255, 255}, {255, 100}, {128, 255}, {255, 1}, {37, 200}, {0, 255}, {255, 0}};
    for (const LayoutCase& lc : kLayouts) {
        const CPixelLayout& layout = lc.layout;
        // A channel in its own bits.
        const auto bits = [&](DWORD pixel, int c) {
            // Shifts the channel down and masks it to its width: 6 bits give the mask 63, 8 bits
            // give 255.
            return static_cast<int>((pixel >> layout.m_nShift[c]) & ((1u << layout.m_nBits[c]) - 1));
        };
        for (DWORD dst : colours)
            for (DWORD src : colours)
                for (const auto& w : weights) {
                    // Mask and opacity multiply as fractions: 37 and 200 give 0.145 * 0.784, about
                    // 0.114.
                    const double alpha = w[0] / 255.0 * (w[1] / 255.0);
                    const DWORD result = BlendOne(layout, dst, src, w[0], w[1]);
                    for (int c = 0; c < 3; ++c) {
                        // Both colours are packed first, so the formula starts from the values the
                        // layout can hold and the precision lost in packing is not counted as a
                        // blending error.
                        const int d = bits(layout.Pack(dst), c), s = bits(layout.Pack(src), c);
                        const double expected = d * (1 - alpha) + s * alpha;
                        // Rounding, and the weight kept in whole 255ths.
                        const double tolerance = 0.5 + ((1 << layout.m_nBits[c]) - 1) / 255.0;
                        EXPECT_LE(std::fabs(bits(result, c) - expected), tolerance)
                            << lc.name << " dst " << std::hex << dst << " src " << src << std::dec << " mask " << w[0]
                            << " opacity " << w[1] << " channel " << c;
                    }
                }
    }
}

TEST(MaskBlendTest, WholeWeightCopiesTheSourceAndNoWeightLeavesTheTarget)
{
    // The product of two full weights has to be exactly 255. At 254 a solid pixel would mix in a
    // little of the target, and the exact copies checked below would fail.
    EXPECT_EQ(MaskWeight(255, 255), 255) << "a fully shown pixel is not darkened";
    EXPECT_EQ(MaskWeight(0, 255), 0);
    EXPECT_EQ(MaskWeight(255, 0), 0);
    for (const LayoutCase& lc : kLayouts) {
        for (DWORD src : {0x12E0A7u, 0xFFFFFFu, 0x010203u}) {
            EXPECT_EQ(BlendOne(lc.layout, 0x000000, src, 255, 255), lc.layout.Pack(src)) << lc.name;
            EXPECT_EQ(BlendOne(lc.layout, src, 0x000000, 0, 255), lc.layout.Pack(src)) << lc.name;
        }
        // A picture pixel through a whole mask is the picture's own bits.
        BYTE target[4] = {}, picture[4] = {};
        // The picture is already in the target's layout, unlike the RGB colour that BlendMaskColor
        // takes.
        WriteLeBytes(picture, lc.layout.m_nBytes, lc.layout.Pack(0x8040C0));
        const uint8_t mask[1] = {255};
        BlendMaskPicture(CPixelRect{target, 4, 1, 1}, lc.layout, CPlacedMask{mask, 1, 1, 1, 0, 0},
                         CPixelRect{picture, 4, 1, 1}, 255);
        EXPECT_EQ(ReadLeBytes(target, lc.layout.m_nBytes), ReadLeBytes(picture, lc.layout.m_nBytes)) << lc.name;
    }
}

TEST(MaskBlendTest, MasksAreClippedToTheTarget)
{
    const CPixelLayout layout = CPixelLayout::Rgb888(4);
    // A 4 x 3 target inside a larger buffer whose border must stay untouched.
    constexpr int kPitch = 6 * 4;
    // Six by five pixels filled with 0xAB, which leaves a border one pixel wide around the 4 by 3
    // target.
    std::vector<BYTE> buffer(kPitch * 5, 0xAB);
    // One row down and one 4-byte pixel in, so a write at column or row -1 lands in the border and
    // is noticed.
    BYTE* origin = buffer.data() + kPitch + 4;
    const CPixelRect target{origin, kPitch, 4, 3};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            WriteLeBytes(origin + y * kPitch + x * 4, 4, 0);
    const std::vector<uint8_t> mask(5 * 5, 255);
    // Nine placements. Across, x -3 reaches columns 0 and 1, x 2 covers 2 and 3, and x 10 misses;
    // down, y -4 reaches row 0 only, y 1 covers rows 1 and 2, and y 7 misses. That makes 4 * 3 =
    // 12 pixels.
    for (int x : {-3, 2, 10})
        for (int y : {-4, 1, 7})
            BlendMaskColor(target, layout, CPlacedMask{mask.data(), 5, 5, 5, x, y}, 0xFFFFFF, 255);
    int inside = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const BYTE* p = buffer.data() + y * kPitch + x * 4;
            // In buffer coordinates, which are one more than the target's own in both directions.
            const bool isTarget = y >= 1 && y <= 3 && x >= 1 && x <= 4;
            if (!isTarget)
                EXPECT_EQ(ReadLe32(p), 0xABABABABu) << x << "," << y;
            else if (ReadLe32(p) == 0xFFFFFF)
                ++inside;
        }
    // Placed at x -3 and 2 and y -4 and 1, the masks cover every target pixel.
    EXPECT_EQ(inside, 12);
}

TEST(MaskBlendTest, LayoutsComeFromTheDisplayFormat)
{
    SChannelFormat f565;
    f565.shift[0] = 11, f565.shift[1] = 5, f565.shift[2] = 0;
    // The loss is the number of low bits dropped from 8, so a loss of 2 leaves the middle channel
    // 6 bits.
    f565.loss[0] = 3, f565.loss[1] = 2, f565.loss[2] = 3;
    EXPECT_EQ(CPixelLayout::FromFormat(16, f565).m_nBits[1], 6);
    SChannelFormat f555 = f565;
    // One bit less in the middle channel also moves the first channel down from 11 to 10.
    f555.shift[0] = 10, f555.loss[1] = 3;
    EXPECT_EQ(CPixelLayout::FromFormat(16, f555).m_nShift[0], 10);
    SChannelFormat bgr;
    // The first channel sits in the lowest byte here, so 0x112233 packs with 0x11 at the bottom,
    // as 0x332211.
    bgr.shift[0] = 0, bgr.shift[1] = 8, bgr.shift[2] = 16;
    bgr.loss[0] = bgr.loss[1] = bgr.loss[2] = 0;
    const CPixelLayout swapped = CPixelLayout::FromFormat(32, bgr);
    ASSERT_TRUE(swapped.IsSupported());
    EXPECT_EQ(swapped.Pack(0x112233), 0x332211u);
    EXPECT_TRUE(CPixelLayout::FromFormat(24, bgr).IsSupported());
    EXPECT_FALSE(CPixelLayout::FromFormat(8, bgr).IsSupported());
    EXPECT_FALSE(CPixelLayout::FromFormat(16, bgr).IsSupported()) << "16 bits in an odd layout";

    BYTE pixel[2] = {0x34, 0x12};
    const uint8_t mask[1] = {255};
    // A default-constructed layout counts as unsupported, so even a full white mask must leave the
    // two bytes alone.
    BlendMaskColor(CPixelRect{pixel, 2, 1, 1}, CPixelLayout(), CPlacedMask{mask, 1, 1, 1, 0, 0}, 0xFFFFFF, 255);
    EXPECT_EQ(ReadLe16(pixel), 0x1234) << "an unsupported layout draws nothing";
}
