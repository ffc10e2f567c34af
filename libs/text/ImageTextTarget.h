// Text drawn into an imaging-kit image, pixel by pixel through the kit.
#pragma once
#include "libs/text/TextTarget.h"
#include "platform/imagekit/xImage.h"

// Blends text by reading a pixel from the image, mixing its red, green and blue towards the text
// colour and writing it back. Rows come through the base class's BlendRow, which calls BlendPixel
// for each pixel whose alpha is not 0.
class CImageTextTarget : public CTextTarget {
public:
    explicit CImageTextTarget(CxImage& image) : m_Image(image) {}
    int GetWidth() const override { return static_cast<int>(m_Image.GetWidth()); }
    int GetHeight() const override { return static_cast<int>(m_Image.GetHeight()); }
    void BlendPixel(int x, int y, COLORREF colour, int alpha) override
    {
        RGBQUAD p = m_Image.GetPixelColor(x, y);
        p.rgbRed = static_cast<BYTE>(BlendTextChannel(p.rgbRed, GetRValue(colour), alpha));
        p.rgbGreen = static_cast<BYTE>(BlendTextChannel(p.rgbGreen, GetGValue(colour), alpha));
        p.rgbBlue = static_cast<BYTE>(BlendTextChannel(p.rgbBlue, GetBValue(colour), alpha));
        m_Image.SetPixelColor(x, y, p);
    }

private:
    // Held by reference, so the image must outlive the target.
    CxImage& m_Image;
};
