// A visible 800 by 600 popup window to start an engine core in, for the
// engine tests and the fuzz targets that run a started engine.
#pragma once
#include "platform/win32/Window.h"

inline LRESULT EngineTestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A popup window of the client size the engine draws; null when none can be made.
inline HWND CreateEngineTestWindow()
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = EngineTestWindowProc;
        wc.lpszClassName = "TaveLoreEngineTest";
        return RegisterClassA(&wc) != FALSE;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExA(0, "TaveLoreEngineTest", "Tave Lore", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                           nullptr, nullptr, nullptr);
}

