// The X connection cut while SDL reads its events, from inside an event
// watch that then talks to the display as SDL's renderer watch does: the
// program leaves SDL's event code by a jump out of Xlib's fatal handler, and
// nothing that the jump skipped the end of keeps another thread's Xlib call
// or the program's shut-down waiting.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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

// Ends the test process as failed when the main thread has not come past
// the guard's scope in time: a call that waits for ever on it.
class CHangGuard {
public:
    explicit CHangGuard(const char* what)
        : m_Watch([this, what] {
              std::unique_lock<std::mutex> lock(m_Lock);
              if (!m_Passed.wait_for(lock, std::chrono::seconds(30), [this] { return m_bPassed; })) {
                  std::fprintf(stderr, "%s\n", what);
                  std::_Exit(1);
              }
          })
    {
    }
    ~CHangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_bPassed = true;
        }
        m_Passed.notify_all();
        m_Watch.join();
    }
    CHangGuard(const CHangGuard&) = delete;
    CHangGuard& operator=(const CHangGuard&) = delete;

private:
    std::mutex m_Lock;
    std::condition_variable m_Passed;
    bool m_bPassed = false;
    std::thread m_Watch;
};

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
    // A sound device, so that a thread of SDL's own runs beside the display.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = [](void*, Uint8* stream, int length) { SDL_memset(stream, 0, static_cast<size_t>(length)); };
    const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    ASSERT_NE(audio, 0u) << SDL_GetError();
    SDL_PauseAudioDevice(audio, 0);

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
    // The program's shut-down: its window goes, then the sound, whose
    // thread SDL joins.
    CHangGuard guard("the shut-down waits");
    DestroyWindow(hwnd);
    SDL_CloseAudioDevice(audio);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
