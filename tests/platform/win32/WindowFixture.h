// A test window whose procedure records every message it receives, over SDL's
// dummy video driver, and helpers that inject SDL input events into it.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Window.h"

// Opens a test window, feeds it SDL events and records what its procedure receives. Open resets
// the queue, registers the class, shows the window, then drains and clears the start-up messages,
// so a test begins with an empty queue and log. The Push helpers address their events to the
// current window; Drain takes the resulting messages and dispatches them to Procedure, which
// appends to Log and calls DefWindowProcA. Log therefore also holds messages sent directly, which
// Drain does not return.
struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowFixture : public ::testing::Test {
protected:
    // Static because Procedure is a plain callback with no fixture object to reach; the log is
    // shared between tests and must be cleared.
    static std::vector<RecordedMessage>& Log()
    {
        static std::vector<RecordedMessage> log;
        return log;
    }

    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Recorded before the default handling, so a message that DefWindowProcA sends in turn is
        // logged after its cause, as WM_DESTROY is after WM_CLOSE.
        Log().push_back({message, wParam, lParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    void SetUp() override { Open(0); }

    void Open(UINT classStyle)
    {
        ResetMessageQueueForTests();
        WNDCLASSA wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = &WindowFixture::Procedure;
        wc.lpszClassName = "TestWindowClass";
        // A class left registered would make RegisterClassA fail; usually there is none, so the
        // result is ignored.
        UnregisterClassA(wc.lpszClassName, nullptr);
        ASSERT_TRUE(RegisterClassA(&wc));
        m_hWnd = CreateWindowExA(0, "TestWindowClass", "Test", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                 10, 10, 806, 625, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        ShowWindow(m_hWnd, SW_SHOWNORMAL);
        Drain();
        Log().clear();
    }

    void TearDown() override
    {
        // The test may have closed the window itself. The class is unregistered afterwards, as
        // Win32 refuses while a window of it exists.
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        UnregisterClassA("TestWindowClass", nullptr);
        ResetMessageQueueForTests();
    }

    Uint32 WindowId() const { return SDL_GetWindowID(GetSdlWindow(m_hWnd)); }

    // Only the key code and state are filled in, not the modifiers, so a combination such as
    // Alt+F4 is made by pushing Alt down first.
    void PushKey(SDL_Keycode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowId();
        // Cuts text that is longer than SDL's fixed array and terminates it.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }

    void PushButton(Uint8 button, bool down, int x, int y, Uint8 clicks = 1)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    void PushMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }

    void PushWindowEvent(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    // Runs the loop the game runs until the queue is empty; returns the
    // messages taken, in order (WM_PAINT is validated, so it shows once).
    std::vector<MSG> Drain()
    {
        std::vector<MSG> taken;
        MSG msg;
        // PeekMessageA returns true for WM_QUIT as well, so a quit is taken like other messages
        // and does not end the loop.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return taken;
    }

    static std::vector<UINT> Numbers(const std::vector<MSG>& messages)
    {
        std::vector<UINT> numbers;
        for (const MSG& m : messages)
            numbers.push_back(m.message);
        return numbers;
    }

    HWND m_hWnd = nullptr;
};
