// The X11 side of the display watch. Xlib's default answer to a broken
// connection is exit(1) from whatever call noticed it, which runs the
// program's static destructors in the middle of a frame and saves nothing.
// Both of Xlib's handlers are replaced by ones that only note the loss and
// return: Xlib then marks the connection dead and answers every later call
// at once, and the message pump turns the loss into a close request.
#include "platform/win32/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_bDisplayLost{false};
Display* g_pWatchedDisplay = nullptr;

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
    g_pWatchedDisplay = info.info.x11.display;
    XSetIOErrorHandler(OnFatalDisplayError);
    XSetIOErrorExitHandler(g_pWatchedDisplay, OnDisplayExit, nullptr);
}

bool IsDisplayLost() { return g_bDisplayLost.load(); }
