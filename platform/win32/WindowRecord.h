// The platform layer's own view of a window: what Window.cpp keeps per
// handle and what the queue and the input translation need of it. Private to
// platform/win32.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

struct CWindowRecord {
    HWND hwnd = nullptr;
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    SDL_Window* sdl = nullptr;
    std::string text;
    bool visible = false;
    bool minimized = false;
    bool needsPaint = false;
    DWORD repaints = 0;  // times the desktop asked for the window's picture again
};

// The frame's thickness on each side (top includes the caption) for a style.
RECT FrameForStyle(DWORD style);
// A captionless popup at the screen's corner is our full screen: SDL's
// desktop full screen, the picture scaled to it.
bool IsFullScreenPlacement(DWORD style, int x, int y);

// Starts SDL's video on first use; false when it cannot start.
bool EnsureSdlVideo();
// The record of a live window (null otherwise). Main thread.
CWindowRecord* FindWindowRecord(HWND hwnd);
// The window whose SDL window has this id (null when none).
HWND FindWindowBySdlId(Uint32 windowId);
// Every live window, oldest first.
void ForEachWindow(void (*visit)(CWindowRecord& record, void* context), void* context);
// Thread-safe liveness test for PostMessageA.
bool IsLiveWindow(HWND hwnd);
// The application's activation changed: WM_ACTIVATEAPP to every window
// (sent when immediate, else posted as input).
void SetApplicationActive(bool active, bool immediate);

// The queue's side, for the input translation (Input.cpp) and the windows.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // stamped now
void QueueInputMessage(const MSG& msg);
void DropMessagesFor(HWND hwnd);
// Pulls SDL's events into the input queue.
void PumpSdlEvents();
// The display went away: the windows let go of their SDL windows and the
// program is asked to close. Only the first call does anything.
void CloseOnLostDisplay();
// Records the key state as an input message is taken from the queue.
void NoteRetrievedInput(const MSG& msg);
// Text that SDL reported for the key-down message with this serial, as the
// WM_CHAR codes it makes (see platform/win32/Input.h).
bool TakeKeyText(DWORD serial, std::u32string* text);
void ResetInputForTests();
