// The X11 side of the display watch. Xlib's default answer to a broken
// connection is exit(1) from whatever call noticed it, which runs the
// program's static destructors in the middle of a frame and saves nothing.
// Both of Xlib's handlers are replaced by ones that note the loss: Xlib then
// marks the connection dead, and the loss becomes a close request. A request
// made after that writes through a null buffer inside Xlib's extensions, so
// nothing may be drawn or asked once the loss is known: a round trip of our
// own once a frame, and before every present that no frame's pump came
// before (the presents of a screen wipe), notices it first. SDL's event code
// does not survive a return from the handler (it uses the answer that never
// came), so a loss inside it jumps straight out of it. Xlib is the one SDL
// has already opened for the display, so a game on any other display never
// loads it.
#include "platform/win32/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <thread>
#include <type_traits>

#include "platform/win32/WindowRecord.h"

namespace {
std::atomic<bool> g_bDisplayLost{false};
Display* g_pWatchedDisplay = nullptr;
// The Xlib calls made here, from the library SDL opened.
struct CXlib {
    decltype(&XSync) sync = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XMapRaised) mapRaised = nullptr;
    decltype(&XGetWindowAttributes) getAttributes = nullptr;
    decltype(&XUnlockDisplay) unlockDisplay = nullptr;
};
CXlib g_Xlib;
// A round trip was made since the last present: the frame's present needs
// no other.
bool g_bProbedSincePresent = false;
// Set while SDL's event code runs on the main thread: where a loss inside it
// leaves to.
sigjmp_buf* g_pLeaveEvents = nullptr;

void NoteDisplayLost()
{
    if (!g_bDisplayLost.exchange(true))
        std::fprintf(stderr, "The display went away; the game ends\n");
}

int OnFatalDisplayError(Display*)
{
    NoteDisplayLost();
    // Only C frames of SDL and Xlib lie between here and the jump's target;
    // Xlib has already let go of the display's lock (not of its user lock,
    // see LetGoOfWhatTheJumpHeld).
    if (sigjmp_buf* leave = g_pLeaveEvents)
        siglongjmp(*leave, 1);
    return 0;
}

// A round trip of our own, so that a server that has gone away is noticed
// here rather than inside SDL; true while the display is there. The events
// already sent stay queued for SDL.
bool ProbeDisplay()
{
    if (g_bDisplayLost.load())
        return false;
    if (g_pWatchedDisplay)
        g_Xlib.sync(g_pWatchedDisplay, False);
    g_bProbedSincePresent = true;
    return !g_bDisplayLost.load();
}

// The jump skipped the ends of what Xlib and SDL were in. Xlib holds the
// display's user lock while its fatal handler runs: let go here, so that a
// later Xlib call of any thread on the dead connection returns at once. SDL
// may hold its event-watch lock (a watch of its renderer talks to the
// display), which only SDL can let go: no other thread comes into SDL's
// events any more, so none waits on it, and the main thread takes it again
// freely. SDL's audio threads come there only to report device changes.
void LetGoOfWhatTheJumpHeld()
{
    g_Xlib.unlockDisplay(g_pWatchedDisplay);
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
}

// Runs one call into SDL's event code; false, without the call's result,
// once the display is gone, also when it goes inside the call.
template <typename Call>
bool CallIntoEvents(Call call)
{
    if (g_bDisplayLost.load())
        return false;
    sigjmp_buf leave;
    if (sigsetjmp(leave, 0) != 0) {
        g_pLeaveEvents = nullptr;
        LetGoOfWhatTheJumpHeld();
        return false;
    }
    g_pLeaveEvents = &leave;
    const bool result = call();
    g_pLeaveEvents = nullptr;
    return result;
}

void OnDisplayExit(Display*, void*) { NoteDisplayLost(); }
}  // namespace

void WatchDisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (!info.info.x11.display || info.info.x11.display == g_pWatchedDisplay)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    auto find = [xlib](auto& function, const char* name) {
        function = xlib ? reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(xlib, name)) : nullptr;
        return function != nullptr;
    };
    decltype(&XSetIOErrorHandler) setHandler = nullptr;
    decltype(&XSetIOErrorExitHandler) setExitHandler = nullptr;
    CXlib calls;
    if (find(setHandler, "XSetIOErrorHandler") && find(setExitHandler, "XSetIOErrorExitHandler") &&
        find(calls.sync, "XSync") && find(calls.flush, "XFlush") && find(calls.mapRaised, "XMapRaised") &&
        find(calls.getAttributes, "XGetWindowAttributes") && find(calls.unlockDisplay, "XUnlockDisplay")) {
        g_pWatchedDisplay = info.info.x11.display;
        g_Xlib = calls;
        setHandler(OnFatalDisplayError);
        setExitHandler(g_pWatchedDisplay, OnDisplayExit, nullptr);
    }
    if (xlib)
        dlclose(xlib);  // SDL keeps it open
}

namespace {
// A desktop maps a window within moments; one that has not after a few
// seconds has lost the request (a window manager starting as the game
// starts), so it is asked again, and at last the game says it has no window.
constexpr auto kMapWait = std::chrono::seconds(2);
constexpr int kMapRequests = 4;
constexpr auto kMapPoll = std::chrono::milliseconds(10);

bool IsMapped(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    return g_Xlib.getAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}
}  // namespace

bool MapOnDisplay(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!g_pWatchedDisplay || !window || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display != g_pWatchedDisplay)
        return true;
    Display* display = g_pWatchedDisplay;
    const ::Window xwindow = info.info.x11.window;
    for (int request = 0; request < kMapRequests && !IsDisplayLost(); ++request) {
        if (IsMapped(display, xwindow))
            return true;
        g_Xlib.mapRaised(display, xwindow);
        g_Xlib.flush(display);
        const auto deadline = std::chrono::steady_clock::now() + kMapWait;
        while (!IsDisplayLost() && std::chrono::steady_clock::now() < deadline) {
            if (IsMapped(display, xwindow))
                return true;
            std::this_thread::sleep_for(kMapPoll);
        }
    }
    return false;
}

bool IsDisplayLost() { return g_bDisplayLost.load(); }

bool CheckDisplay()
{
    if (g_bProbedSincePresent ? !g_bDisplayLost.load() : ProbeDisplay())
        return true;
    CloseOnLostDisplay();
    return false;
}

void NotePresent() { g_bProbedSincePresent = false; }

bool PollDisplayEvent(SDL_Event* event)
{
    return CallIntoEvents([event] { return SDL_PollEvent(event) == 1; });
}

bool WaitForDisplayEvent(int ms)
{
    return CallIntoEvents([ms] {
        SDL_WaitEventTimeout(nullptr, ms);
        return true;
    });
}
