// A real window, an engine core with the display and image-set managers,
// and small helpers to make images in memory for the graphics tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Window.h"

inline LRESULT TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class EngineFixture : public testing::Test {
protected:
    // Starts the engine windowed (or full screen) at 800 by 600 with a desktop of that depth.
    void Start(int depth, bool windowed = true)
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = TestWindowProc;
            wc.lpszClassName = "TaveLoreGraphicsTest";
            registered = RegisterClassA(&wc) != FALSE;
        }
        m_hWnd = CreateWindowExA(0, "TaveLoreGraphicsTest", "Tave Lore", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        DDrawSetDesktopBitCount(static_cast<DWORD>(depth));
        RegisterDisplayManagers(m_core);
        RegisterImageSetManager(m_core);
        ResetDisplayError();
        ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, depth,
                                (windowed ? uint32_t(ENGINE_WINDOWED) : 0u) | ENGINE_SYSMEM_COPIES | ENGINE_CAP_LOGIC_TIME));
        ASSERT_TRUE(Sets()->SetTransparentColor(255, 0, 255));
    }
    void TearDown() override
    {
        m_core.Term();
        DDrawResetTestHooks();
        if (m_hWnd)
            DestroyWindow(m_hWnd);
    }
    CDisplay* Display() { return GetDisplay(m_core); }
    CImageSetMgr* Sets() { return m_core.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS); }
    CDDrawMgr* Mgr() { return m_core.GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW); }

    CEngineCore m_core;
    HWND m_hWnd = nullptr;
};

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
