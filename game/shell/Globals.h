// Program-wide values of the shell that the rest of the game reads: the
// module handle (every resource is found through it) and the main window
// that every posted command goes to.
#pragma once
#include "platform/win32/Win32Types.h"

extern HINSTANCE g_hInstance;
extern HWND g_hMainWnd;
