// The one door from our windows to SDL, for the display stand-in only: it
// presents frames into the SDL window behind a window handle. Every other
// header of the platform layer keeps SDL out.
#pragma once
#include <SDL.h>

#include "platform/win32/Win32Types.h"

// The SDL window of a top-level window; null for a handle that names none,
// and for every handle once the display has gone.
SDL_Window* GetSdlWindow(HWND hwnd);
// How many times the desktop has asked for the window's picture again (it
// was exposed or resized): a picture shown before the last time is gone.
DWORD GetSdlWindowRepaints(HWND hwnd);
