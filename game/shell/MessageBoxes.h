// The game's short ways of showing a message: the system message box, for
// failures before the game's own boxes can be drawn.
#pragma once
#include "platform/win32/Win32Types.h"

// The text and title are looked up by key (the title falls back to
// "Tave Lore"); returns the pressed button.
int ShowSystemMessageBox(const char* textKey, const char* titleKey, HWND owner, UINT flags);
