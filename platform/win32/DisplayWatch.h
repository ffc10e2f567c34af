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
// Maps the window on its X display and waits, with a time limit of our own,
// until the desktop has shown it, asking again when a request goes
// unanswered; true once it is mapped, and for windows on other displays
// (SDL shows those itself). SDL's own show waits for ever for a desktop that
// lost the request.
bool MapOnDisplay(SDL_Window* window);
// The display connection is gone: nothing may be drawn on or asked of it.
bool IsDisplayLost();
// Asks the display for a round trip unless one was made since the last
// present: a frame's first pump pays for the frame, and a present with no
// pump before it (a screen wipe's) checks for itself. False once the display
// is gone; the program's windows are then closed as the desktop would.
bool CheckDisplay();
// A frame was presented, or passed over as unchanged.
void NotePresent();
// SDL_PollEvent and SDL_WaitEventTimeout for the program's display, never
// returning into SDL's event code from a display that went away inside it.
// False once the display is gone (and, for the poll, when no event waits);
// the wait is then not made.
bool PollDisplayEvent(SDL_Event* event);
bool WaitForDisplayEvent(int ms);
