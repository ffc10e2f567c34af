// The mouse and text side of the input stand-in: the cursor position that
// the last mouse message reported, cursor confinement, and the conversion of
// SDL's UTF-8 text to the ANSI characters the game works with. Key states
// are in platform/win32/Messages.h.
#pragma once

#include "platform/win32/Win32Types.h"

// The cursor where the last mouse event left it, in screen coordinates.
BOOL GetCursorPos(POINT* point);
// Confines the cursor to a screen rectangle (null releases it).
BOOL ClipCursor(const RECT* rect);

// Typed text arrives as WM_CHAR: a character of the Western ANSI code page
// (platform/win32/CodePage.h) as its byte, one the page lacks as its code
// point (above 0xFF), so that a text field can refuse it with a word rather
// than lose it without one.
