// The game's engine core (g_EngineCore) started headless in a window at 800
// by 600 with its display, image sets and sprite managers on a scripted
// clock (and a silent sound manager), for the shell's drawing and sprite
// helpers, with image sets of plain coloured frames.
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
#include "platform/win32/Messages.h"
#include "tests/support/EngineTestWindow.h"

// A command posted to the main window: its id and lParam.
struct CPostedCommand {
    int command;
    LPARAM lParam;
    bool operator==(const CPostedCommand& other) const = default;
};

inline void PrintTo(const CPostedCommand& posted, std::ostream* out)
{
    *out << posted.command << "(" << posted.lParam << ")";
}

// Every command waiting in the message queue, oldest first.
inline std::vector<CPostedCommand> TakePostedCommands()
{
    std::vector<CPostedCommand> posted;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        posted.push_back({LOWORD(msg.wParam), msg.lParam});
    return posted;
}

class ShellEngineFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_pOldClock = SetClock(&m_Clock);
        m_Clock.Set(100000);
        m_hWnd = CreateEngineTestWindow();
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
            const DWORD c = colour(f);
            const std::vector<BYTE> png = Encode(MakeKitImage(width, height, [c](int, int) { return c; }), CXIMAGE_FORMAT_PNG);
            EXPECT_NE(Sets()->AddImageFromMemory(name, png.data(), 6, static_cast<DWORD>(png.size()), f, true, false),
                      nullptr);
        }
        return Sets()->FindSet(name);
    }

    // Set by a derived fixture's constructor: full screen, where the front
    // buffer takes partial presents as they are.
    bool m_bFullScreen = false;
    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
    HWND m_hWnd = nullptr;
};
