// The X11 side of the display watch. Xlib's default answer to a broken
// connection is exit(1) from whatever call noticed it, which runs the
// program's static destructors in the middle of a frame and saves nothing.
// Both of Xlib's handlers are replaced by ones that note the loss: Xlib then
// marks the connection dead and answers every later call at once, and the
// message pump turns the loss into a close request. SDL's event code does
// not survive a return from the handler (it uses the answer that never
// came), so the pump asks the server for a round trip of our own before each
// call into SDL's events, makes none once the connection is gone, and a loss
// that still falls inside SDL's event code (the server ending between the
// probe and the call) jumps straight out of it. Xlib is the one SDL has
// already opened for the display, so a game on any other display never
// loads it.
#include "platform/win32/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>

namespace {
std::atomic<bool> g_bDisplayLost{false};
Display* g_pWatchedDisplay = nullptr;
decltype(&XSync) g_pSync = nullptr;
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
    // Xlib has already let go of the display's lock.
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
        g_pSync(g_pWatchedDisplay, False);
    return !g_bDisplayLost.load();
}

// Runs one call into SDL's event code, probed first; false, without the
// call's result, once the display is gone, also when it goes inside the call.
template <typename Call>
bool CallIntoEvents(Call call)
{
    if (!ProbeDisplay())
        return false;
    sigjmp_buf leave;
    if (sigsetjmp(leave, 0) != 0) {
        g_pLeaveEvents = nullptr;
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
    auto setHandler = xlib ? reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler")) : nullptr;
    auto setExitHandler =
        xlib ? reinterpret_cast<decltype(&XSetIOErrorExitHandler)>(dlsym(xlib, "XSetIOErrorExitHandler")) : nullptr;
    auto sync = xlib ? reinterpret_cast<decltype(&XSync)>(dlsym(xlib, "XSync")) : nullptr;
    if (setHandler && setExitHandler && sync) {
        g_pWatchedDisplay = info.info.x11.display;
        g_pSync = sync;
        setHandler(OnFatalDisplayError);
        setExitHandler(g_pWatchedDisplay, OnDisplayExit, nullptr);
    }
    if (xlib)
        dlclose(xlib);  // SDL keeps it open
}

bool IsDisplayLost() { return g_bDisplayLost.load(); }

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
