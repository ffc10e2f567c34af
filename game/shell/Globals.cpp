/*
 * Defines both handles, each null until other code assigns it.
 */
#include "game/shell/Globals.h"

HINSTANCE g_hInstance = nullptr;
HWND g_hMainWnd = nullptr;
