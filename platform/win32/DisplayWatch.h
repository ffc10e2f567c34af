// Notices when the display server goes away under the running program (a
// log-out, a display restart), so that the program ends through its
// ordinary shut-down instead of being exited from inside the display
// library.
#pragma once

struct SDL_Window;

// Takes over the display library's fatal-error handling for the display
// that window is on (a no-op for displays other than X11). Called for every
// window made; only the first call for a display does anything.
void WatchDisplayOf(SDL_Window* window);
// The display connection is gone: nothing may be drawn on or asked of it.
bool IsDisplayLost();
// Asks the display for a round trip, so that a server that has gone away is
// noticed here rather than inside SDL; true while the display is there.
// Called before every call into SDL's event code.
bool ProbeDisplay();
