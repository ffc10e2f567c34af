// The engine with sprites, objects, image sets and sound on a scripted
// clock, a control list owned by the test window, image sets whose four
// frames have plain colours, and helpers that read the commands the
// controls posted and the colour a queued control was drawn in.
#pragma once
#include <vector>

#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"
#include "tests/libs/graphics/SpriteFixture.h"

// The colour of each frame of the test sets: normal, pressed, disabled, hover.
inline DWORD FrameColour(int frame)
{
    static const DWORD colours[] = {0x000000, 0xC00000, 0x00C000, 0x0000C0, 0xC0C000};
    return frame >= 1 && frame <= 4 ? colours[frame] : 0x404040;
}

class GuiFixture : public SpriteFixture {
protected:
    void SetUp() override
    {
        ResetMessageQueueForTests();
        RegisterSoundManagers(m_core);
        SpriteFixture::SetUp();
        ASSERT_TRUE(m_Gui.Init(m_hWnd, nullptr));
        m_pButtons = MakeSet("TEST_BUTTON", {1, 2, 3, 4}, 20, FrameColour);
        ASSERT_NE(m_pButtons, nullptr);
    }
    void TearDown() override
    {
        m_Gui.Clear();
        SpriteFixture::TearDown();
        ResetMessageQueueForTests();
    }

    // The commands posted to the window since the last call, in order.
    std::vector<WPARAM> Commands()
    {
        std::vector<WPARAM> ids;
        MSG msg;
        while (PeekMessageA(&msg, m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            EXPECT_EQ(msg.lParam, 0);
            ids.push_back(msg.wParam);
        }
        return ids;
    }

    // A full click at (x, y) in the window's coordinates.
    void Click(int x, int y)
    {
        m_Gui.OnLButtonDown(MK_LBUTTON, x, y);
        m_Gui.OnButtonUp(0, x, y);
    }

    // Draws the list (every control), stamps the queued objects into a black
    // back buffer and reads the pixel at (x, y).
    DWORD DrawnColour(int x, int y)
    {
        CDirSurf* back = Display()->GetBack()->GetSurface();
        back->Fill(0);
        m_Gui.Draw(true);
        Objects()->Update(Display()->GetBack(), Display()->GetWork());
        return PixelAt(back, x, y);
    }

    CZubGuiMgr m_Gui;
    CImageSet* m_pButtons = nullptr;
};
