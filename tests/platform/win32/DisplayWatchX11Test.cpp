// The X connection cut while SDL reads its events, from inside an event
// watch that then talks to the display as SDL's renderer watch does: the
// program leaves SDL's event code by a jump out of Xlib's fatal handler, and
// nothing that the jump skipped the end of keeps another thread's Xlib call
// or the shut-down waiting.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/win32/DisplayWatch.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Window.h"

// Last: Xlib's macros (None, Bool) would clash with the names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Whether call returns, run on a thread of its own; one that waits for ever
// is left to the end of the process.
bool ReturnsOnAnotherThread(const std::function<void()>& call)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([call, done] {
        call();
        done->set_value();
    }).detach();
    return returned.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

Display* g_pDisplay = nullptr;
bool g_bCut = false;

int CutTheConnection(void*, SDL_Event*)
{
    if (!g_bCut) {
        g_bCut = true;
        ::shutdown(ConnectionNumber(g_pDisplay), SHUT_RDWR);
        XSync(g_pDisplay, False);
    }
    return 0;
}
}  // namespace

TEST(DisplayWatch, AConnectionCutInsideSdlsEventsLeavesNothingHeldForOtherThreadsOrTheShutDown)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = "CutConnection";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND hwnd = CreateWindowExA(0, "CutConnection", "Cut", WS_OVERLAPPED | WS_CAPTION, 10, 10, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(GetSdlWindow(hwnd), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    g_pDisplay = info.info.x11.display;

    SDL_AddEventWatch(CutTheConnection, nullptr);
    // The server answers the move with events that SDL reports to the watch.
    SDL_SetWindowPosition(GetSdlWindow(hwnd), 40, 40);
    MSG msg;
    for (int tries = 0; tries < 1000 && !IsDisplayLost(); ++tries) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(g_bCut);
    ASSERT_TRUE(IsDisplayLost());
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the program is asked to close";

    EXPECT_TRUE(ReturnsOnAnotherThread([] { XSync(g_pDisplay, False); }))
        << "another thread's Xlib call waits on the dead display's lock";
    EXPECT_TRUE(ReturnsOnAnotherThread([] { SDL_Quit(); })) << "the shut-down waits";
}
