// The X11 side of the display watch. Xlib's default answer to a broken
// connection is exit(1) from whatever call noticed it, which runs the
// program's static destructors in the middle of a frame and saves nothing.
// Both of Xlib's handlers are replaced by ones that only note the loss and
// return: Xlib then marks the connection dead and answers every later call
// at once, and the message pump turns the loss into a close request. SDL's
// event code does not survive that return (it reads the answer that never
// came), so the loss must be noticed in a call of our own: the pump asks the
// server for a round trip before each call into SDL's events, and makes none
// once the connection is gone. Xlib is the one SDL has already opened for
// the display, so a game on any other display never loads it.
#include "platform/win32/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_bDisplayLost{false};
Display* g_pWatchedDisplay = nullptr;
decltype(&XSync) g_pSync = nullptr;

void NoteDisplayLost()
{
    if (!g_bDisplayLost.exchange(true))
        std::fprintf(stderr, "The display went away; the game ends\n");
}

int OnFatalDisplayError(Display*)
{
    NoteDisplayLost();
    return 0;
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

bool ProbeDisplay()
{
    if (g_bDisplayLost.load())
        return false;
    // The events already sent stay queued for SDL; a dead server is noticed here.
    if (g_pWatchedDisplay)
        g_pSync(g_pWatchedDisplay, False);
    return !g_bDisplayLost.load();
}
