// Per-pixel blending of a solid colour or of a picture through an 8-bit mask
// into locked surface memory, at the display's 16-bit (5-6-5, 5-5-5), 24-bit
// and 32-bit layouts, as the jigsaw pieces are drawn.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

struct SChannelFormat;

// Where red, green and blue sit in a pixel of 2 to 4 bytes.
struct CPixelLayout {
    int m_nBytes = 0;  // 0: a layout the pieces cannot be drawn in
    int m_nShift[3] = {};
    int m_nBits[3] = {};

    // The layout of a surface of bpp bits in the display's channel format;
    // unsupported ones (8 bits, odd masks) come back with no bytes.
    static CPixelLayout FromFormat(int bpp, const SChannelFormat& format);
    static CPixelLayout Rgb565();
    static CPixelLayout Rgb555();
    static CPixelLayout Rgb888(int bytes);

    bool IsSupported() const { return m_nBytes != 0; }
    DWORD Pack(DWORD rgb) const;
    DWORD Unpack(DWORD pixel) const;
};

// The weight of the source where a mask value meets an opacity (both
// 0..255): 255 only when both are whole, so a fully shown pixel is the
// source itself.
int MaskWeight(int mask, int opacity);
// One channel value moved from dst towards src by weight (0..255).
int BlendChannel(int dst, int src, int weight);
// One packed pixel blended in its own channel widths.
DWORD BlendPixel(const CPixelLayout& layout, DWORD dst, DWORD src, int weight);

// A locked rectangle of pixels.
struct CPixelRect {
    BYTE* m_pBits = nullptr;
    long m_nPitch = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// An 8-bit mask placed with its top-left at (m_nX, m_nY) of the target.
struct CPlacedMask {
    const uint8_t* m_pBits = nullptr;
    int m_nPitch = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nX = 0;
    int m_nY = 0;
};

// Blends through the mask at opacity: a colour (0xRRGGBB) or, with a
// picture of the target's size and layout, the picture's pixel at the same
// place. Pixels outside the target are skipped; an unsupported layout
// draws nothing.
void BlendMaskColor(const CPixelRect& target, const CPixelLayout& layout, const CPlacedMask& mask, DWORD rgb,
                    int opacity);
void BlendMaskPicture(const CPixelRect& target, const CPixelLayout& layout, const CPlacedMask& mask,
                      const CPixelRect& picture, int opacity);
