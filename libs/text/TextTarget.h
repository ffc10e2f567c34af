// Where the text renderer puts its pixels: anything that can blend a colour
// into one pixel. Images and display surfaces adapt to it; CRgbTextTarget is
// a plain top-down 24-bit buffer.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/win32/Win32Types.h"

// One channel of the renderer's blend; the colour itself when fully opaque.
inline int BlendTextChannel(int target, int colour, int alpha)
{
    return alpha >= 255 ? colour : ((target * (255 - alpha)) >> 8) + ((colour * alpha) >> 8);
}

class CTextTarget {
public:
    virtual ~CTextTarget() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // x and y lie inside the target; colour is 0x00BBGGRR, alpha 1..255.
    virtual void BlendPixel(int x, int y, COLORREF colour, int alpha) = 0;
    // A run of count pixels from (x, y) rightwards, all inside the target;
    // an alpha of 0 leaves its pixel alone. Targets loop over their own
    // memory here, one call a glyph row instead of one a pixel.
    virtual void BlendRow(int x, int y, const BYTE* alphas, int count, COLORREF colour)
    {
        for (int i = 0; i < count; ++i)
            if (alphas[i]) BlendPixel(x + i, y, colour, alphas[i]);
    }
};

class CRgbTextTarget : public CTextTarget {
public:
    CRgbTextTarget(int nWidth, int nHeight, COLORREF background = 0)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_Pixels(static_cast<size_t>(nWidth) * nHeight * 3)
    {
        Fill(background);
    }
    int GetWidth() const override { return m_nWidth; }
    int GetHeight() const override { return m_nHeight; }
    void BlendPixel(int x, int y, COLORREF colour, int alpha) override { Blend(At(x, y), colour, alpha); }
    void BlendRow(int x, int y, const BYTE* alphas, int count, COLORREF colour) override
    {
        BYTE* p = At(x, y);
        for (int i = 0; i < count; ++i, p += 3)
            if (alphas[i]) Blend(p, colour, alphas[i]);
    }
    void Fill(COLORREF colour)
    {
        for (size_t i = 0; i < m_Pixels.size(); i += 3) {
            m_Pixels[i] = GetRValue(colour);
            m_Pixels[i + 1] = GetGValue(colour);
            m_Pixels[i + 2] = GetBValue(colour);
        }
    }
    COLORREF GetPixel(int x, int y) const
    {
        const BYTE* p = &m_Pixels[(static_cast<size_t>(y) * m_nWidth + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
    const std::vector<BYTE>& GetPixels() const { return m_Pixels; }

private:
    BYTE* At(int x, int y) { return &m_Pixels[(static_cast<size_t>(y) * m_nWidth + x) * 3]; }
    static void Blend(BYTE* p, COLORREF colour, int alpha)
    {
        p[0] = static_cast<BYTE>(BlendTextChannel(p[0], GetRValue(colour), alpha));
        p[1] = static_cast<BYTE>(BlendTextChannel(p[1], GetGValue(colour), alpha));
        p[2] = static_cast<BYTE>(BlendTextChannel(p[2], GetBValue(colour), alpha));
    }

    int m_nWidth, m_nHeight;
    std::vector<BYTE> m_Pixels;  // red, green, blue per pixel, rows top-down
};
