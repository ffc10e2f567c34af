// What the engine tests share: a visible 800 by 600 window to start an
// engine core in, 24-bit kit images made from a colour function, and a
// pixel reader for surfaces at either depth.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "libs/DDrawMgr/DirSurf.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Window.h"
#include "tests/support/EngineWindow.h"

// A 24-bit kit image filled by a function of (x, y) giving 0xRRGGBB.
template <class Colour>
CxImage MakeKitImage(int width, int height, Colour colour)
{
    CxImage image;
    image.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD c = colour(x, y);
            image.SetPixelColor(x, y, RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0});
        }
    return image;
}

inline std::vector<BYTE> Encode(CxImage image, DWORD type)
{
    std::vector<BYTE> out;
    EXPECT_TRUE(image.Encode(out, type));
    return out;
}

// The pixel at (x, y) of a surface as 0xRRGGBB.
inline DWORD PixelAt(CDirSurf* surface, int x, int y)
{
    BYTE* bits = surface->Lock(nullptr);
    if (!bits)
        return 0xDEADBEEF;
    const BYTE* p = bits + y * surface->GetPitch() + x * surface->GetBytesPerPixel();
    DWORD value = 0;
    if (surface->GetBpp() == 32) {
        value = (p[2] << 16) | (p[1] << 8) | p[0];
    } else if (surface->GetBpp() == 16) {
        const DWORD v = p[0] | (p[1] << 8);
        const DWORD r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        value = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
    surface->Unlock();
    return value;
}

// Channel distance between two 0xRRGGBB colours.
inline int ColourDistance(DWORD a, DWORD b)
{
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return worst;
}
