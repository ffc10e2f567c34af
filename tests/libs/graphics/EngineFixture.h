// A real window and an engine core with the display and image-set managers
// for the graphics tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "platform/imagekit/xImage.h"
#include "tests/support/EngineTestWindow.h"

class EngineFixture : public testing::Test {
protected:
    // Starts the engine windowed (or full screen) at 800 by 600 with a desktop of that depth.
    void Start(int depth, bool windowed = true)
    {
        m_hWnd = CreateEngineTestWindow();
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
