// Notices when the display server goes away under the running program (a
// log-out, a display restart), so that the program ends through its
// ordinary shut-down instead of being exited from inside the display
// library.
#pragma once

struct SDL_Window;
union SDL_Event;

// Takes over the display library's fatal-error handling for the display
// that window is on (a no-op for displays other than X11). Called for every
// window made; only the first call for a display does anything.
void WatchDisplayOf(SDL_Window* window);
// The display connection is gone: nothing may be drawn on or asked of it.
bool IsDisplayLost();
// SDL_PollEvent and SDL_WaitEventTimeout for the program's display: probed
// first, and never returning into SDL's event code from a display that went
// away inside it. False once the display is gone (and, for the poll, when no
// event waits); the wait is then not made.
bool PollDisplayEvent(SDL_Event* event);
bool WaitForDisplayEvent(int ms);
