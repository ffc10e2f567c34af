// The mouse and text side of the input stand-in: the cursor position that
// the last mouse message reported, cursor confinement, and the conversion of
// SDL's UTF-8 text to the ANSI characters the game works with. Key states
// are in platform/win32/Messages.h.
#pragma once
#include <string>

#include "platform/win32/Win32Types.h"

// The cursor where the last mouse event left it, in screen coordinates.
BOOL GetCursorPos(POINT* point);
// Confines the cursor to a screen rectangle (null releases it).
BOOL ClipCursor(const RECT* rect);

// UTF-8 to the Western ANSI code page; characters it lacks are dropped.
std::string Utf8ToAnsi(const char* utf8);
