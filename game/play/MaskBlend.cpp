// Mask blending of the jigsaw pieces in every pixel layout the display offers.
#include "game/play/MaskBlend.h"

#include <algorithm>

#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/ByteOrder.h"

// Turns a display format into a pixel layout and blends a colour or picture into locked pixels
// through an 8-bit mask. Both BlendMask functions go through ForMaskPixels, which clips the mask
// and works out a weight per pixel, then through BlendPixel, which mixes channel by channel. A
// format that cannot be handled yields a layout of 0 bytes, and ForMaskPixels draws nothing with
// it.
CPixelLayout CPixelLayout::FromFormat(int bpp, const SChannelFormat& format)
{
    if (bpp == 16 && format.Is565())
        return Rgb565();
    if (bpp == 16 && format.Is555())
        return Rgb555();
    if (bpp != 24 && bpp != 32)
        return CPixelLayout();
    CPixelLayout layout;
    layout.m_nBytes = bpp / 8;
    for (int c = 0; c < 3; ++c) {
        // Only whole 8-bit channels that fit in the pixel are accepted: a shift of 16 just fits 24
        // bits, as 16 + 8 = 24.
        if (format.shift[c] < 0 || format.loss[c] != 0 || format.shift[c] + 8 > bpp)
            return CPixelLayout();
        layout.m_nShift[c] = format.shift[c];
        layout.m_nBits[c] = 8;
    }
    return layout;
}

CPixelLayout CPixelLayout::Rgb565()
{
    return CPixelLayout{2, {11, 5, 0}, {5, 6, 5}};
}

CPixelLayout CPixelLayout::Rgb555()
{
    return CPixelLayout{2, {10, 5, 0}, {5, 5, 5}};
}

CPixelLayout CPixelLayout::Rgb888(int bytes)
{
    return CPixelLayout{bytes, {16, 8, 0}, {8, 8, 8}};
}

DWORD CPixelLayout::Pack(DWORD rgb) const
{
    DWORD pixel = 0;
    for (int c = 0; c < 3; ++c) {
        // Channel 0 is red, so the shifts are 16, 8 and 0.
        const DWORD value = (rgb >> (16 - 8 * c)) & 0xFF;
        // A narrow channel keeps its top bits: 200 in 5 bits becomes 200 >> 3 = 25.
        pixel |= (value >> (8 - m_nBits[c])) << m_nShift[c];
    }
    return pixel;
}

DWORD CPixelLayout::Unpack(DWORD pixel) const
{
    DWORD rgb = 0;
    for (int c = 0; c < 3; ++c) {
        // A 5-bit 25 widens to 25 << 3 = 200, or'ed with 25 >> 2 = 6, giving 206. Channels must be
        // 4 to 8 bits wide, or a shift count would be negative.
        const DWORD value = (pixel >> m_nShift[c]) & ((1u << m_nBits[c]) - 1);
        // The top bits repeat into the low ones, so full channels read as 255.
        const DWORD wide = (value << (8 - m_nBits[c])) | (value >> (2 * m_nBits[c] - 8));
        rgb |= (wide & 0xFF) << (16 - 8 * c);
    }
    return rgb;
}

int MaskWeight(int mask, int opacity)
{
    // The division rounds down: mask 128 at opacity 128 gives 16384 / 255 = 64.
    return std::clamp(mask, 0, 255) * std::clamp(opacity, 0, 255) / 255;
}

int BlendChannel(int dst, int src, int weight)
{
    // Adding 127 rounds to the nearest value: 10 towards 20 at weight 128 is (1270 + 2560 + 127) /
    // 255 = 15.
    return (dst * (255 - weight) + src * weight + 127) / 255;
}

DWORD BlendPixel(const CPixelLayout& layout, DWORD dst, DWORD src, int weight)
{
    if (weight <= 0)
        return dst;
    if (weight >= 255)
        return src;
    // Starting from dst keeps the bits outside the three channels, such as the spare byte of a
    // 32-bit pixel.
    DWORD pixel = dst;
    for (int c = 0; c < 3; ++c) {
        const DWORD bits = ((1u << layout.m_nBits[c]) - 1) << layout.m_nShift[c];
        const int d = static_cast<int>((dst & bits) >> layout.m_nShift[c]);
        const int s = static_cast<int>((src & bits) >> layout.m_nShift[c]);
        pixel = (pixel & ~bits) | (static_cast<DWORD>(BlendChannel(d, s, weight)) << layout.m_nShift[c]);
    }
    return pixel;
}

namespace {

// Walks the mask's pixels that fall inside the target: fn(target pixel, x, y, weight).
template <class Fn>
void ForMaskPixels(const CPixelRect& target, const CPixelLayout& layout, const CPlacedMask& mask, int opacity, Fn fn)
{
    if (!layout.IsSupported() || !target.m_pBits || !mask.m_pBits)
        return;
    // Clips in mask coordinates: a mask 50 wide at x = -10 on a target 100 wide runs from 10 to
    // 50. A mask wholly outside gives an empty range.
    const int x0 = std::max(0, -mask.m_nX), x1 = std::min(mask.m_nWidth, target.m_nWidth - mask.m_nX);
    const int y0 = std::max(0, -mask.m_nY), y1 = std::min(mask.m_nHeight, target.m_nHeight - mask.m_nY);
    for (int my = y0; my < y1; ++my) {
        const uint8_t* row = mask.m_pBits + static_cast<long>(my) * mask.m_nPitch;
        const int y = mask.m_nY + my;
        BYTE* line = target.m_pBits + static_cast<long>(y) * target.m_nPitch;
        for (int mx = x0; mx < x1; ++mx) {
            const int weight = MaskWeight(row[mx], opacity);
            // Fully masked pixels are neither read nor written.
            if (weight == 0)
                continue;
            const int x = mask.m_nX + mx;
            fn(line + x * layout.m_nBytes, x, y, weight);
        }
    }
}

}  // namespace

void BlendMaskColor(const CPixelRect& target, const CPixelLayout& layout, const CPlacedMask& mask, DWORD rgb,
                    int opacity)
{
    // Packed once, as the colour is the same for the whole mask.
    const DWORD src = layout.Pack(rgb);
    ForMaskPixels(target, layout, mask, opacity, [&](BYTE* p, int, int, int weight) {
        WriteLeBytes(p, layout.m_nBytes, BlendPixel(layout, ReadLeBytes(p, layout.m_nBytes), src, weight));
    });
}

void BlendMaskPicture(const CPixelRect& target, const CPixelLayout& layout, const CPlacedMask& mask,
                      const CPixelRect& picture, int opacity)
{
    // The picture is read at target coordinates, so one smaller than the target could be read past
    // its edge.
    if (!picture.m_pBits || picture.m_nWidth < target.m_nWidth || picture.m_nHeight < target.m_nHeight)
        return;
    ForMaskPixels(target, layout, mask, opacity, [&](BYTE* p, int x, int y, int weight) {
        const BYTE* s = picture.m_pBits + static_cast<long>(y) * picture.m_nPitch + x * layout.m_nBytes;
        WriteLeBytes(p, layout.m_nBytes,
                     BlendPixel(layout, ReadLeBytes(p, layout.m_nBytes), ReadLeBytes(s, layout.m_nBytes), weight));
    });
}
