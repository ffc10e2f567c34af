// The clipboard as the game uses it: one plain text that the game reads (a
// pasted ticket or address) and writes (a pack's claim ticket or link). It
// goes through SDL's clipboard while SDL's video is up, else through a store
// of this process, so the game and its tests work without a display. The
// game's side is in its code page (platform/win32/CodePage.h), the
// desktop's in UTF-8; a character the page lacks is dropped on the way in.
#pragma once
#include <string>

// The clipboard's text; false when it holds none. *dropped (when given)
// tells whether it held a character the code page lacks.
bool ReadClipboardText(std::string& text, bool* dropped = nullptr);
// Replaces the clipboard's contents with the text.
bool WriteClipboardText(const char* text);
