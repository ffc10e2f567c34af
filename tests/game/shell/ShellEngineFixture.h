// The game's engine core (g_EngineCore) started headless in a window at 800
// by 600 with its display, image sets and sprite managers on a scripted
// clock (and a silent sound manager), for the shell's drawing and sprite helpers; image sets of plain
// coloured frames and a pixel reader.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "libs/DDrawMgr/Display.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Window.h"

inline LRESULT ShellTestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ShellEngineFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_pOldClock = SetClock(&m_Clock);
        m_Clock.Set(100000);
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = ShellTestWindowProc;
            wc.lpszClassName = "TaveLoreShellTest";
            registered = RegisterClassA(&wc) != FALSE;
        }
        m_hWnd = CreateWindowExA(0, "TaveLoreShellTest", "Tave Lore", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        DDrawSetDesktopBitCount(32);
        RegisterDisplayManagers(g_EngineCore);
        RegisterImageSetManager(g_EngineCore);
        RegisterSpriteManagers(g_EngineCore);
        RegisterSoundManagers(g_EngineCore);
        ASSERT_TRUE(g_EngineCore.Init(m_hWnd, 800, 600, 32,
                                      (m_bFullScreen ? 0u : uint32_t(ENGINE_WINDOWED)) | ENGINE_CAP_LOGIC_TIME));
        ASSERT_TRUE(Sets()->SetTransparentColor(255, 0, 255));
    }
    void TearDown() override
    {
        g_EngineCore.Term();
        DDrawResetTestHooks();
        if (m_hWnd)
            DestroyWindow(m_hWnd);
        SetClock(m_pOldClock);
    }

    static CImageSetMgr* Sets() { return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS); }
    static CDisplay* Display() { return GetDisplay(g_EngineCore); }
    static CDirSurf* Back() { return Display()->GetBack()->GetSurface(); }
    static CDirSurf* Work() { return Display()->GetWork()->GetSurface(); }
    static CDirSurf* Front() { return Display()->GetFront()->GetSurface(); }

    // Frames of width by height, each filled with colour (0xRRGGBB) of its number.
    template <class Colour>
    CImageSet* MakeSet(const char* name, const std::vector<int>& frames, int width, int height, Colour colour)
    {
        for (int f : frames) {
            CxImage image;
            image.Create(width, height, 24);
            const DWORD c = colour(f);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.SetPixelColor(x, y, RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0});
            std::vector<BYTE> png;
            EXPECT_TRUE(image.Encode(png, CXIMAGE_FORMAT_PNG));
            EXPECT_NE(Sets()->AddImageFromMemory(name, png.data(), 6, static_cast<DWORD>(png.size()), f, true, false),
                      nullptr);
        }
        return Sets()->FindSet(name);
    }

    // The pixel at (x, y) of a 32-bit surface as 0xRRGGBB.
    static DWORD PixelAt(CDirSurf* surface, int x, int y)
    {
        BYTE* bits = surface->Lock(nullptr);
        if (!bits)
            return 0xDEADBEEF;
        const BYTE* p = bits + y * surface->GetPitch() + x * surface->GetBytesPerPixel();
        const DWORD value = (p[2] << 16) | (p[1] << 8) | p[0];
        surface->Unlock();
        return value;
    }

    // Set by a derived fixture's constructor: full screen, where the front
    // buffer takes partial presents as they are.
    bool m_bFullScreen = false;
    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
    HWND m_hWnd = nullptr;
};
