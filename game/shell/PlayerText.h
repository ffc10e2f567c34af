// The player's own texts (names, tickets, addresses, pack names, typed
// paths) are kept, stored and sent in the game's code page, one byte a
// character (platform/win32/CodePage.h); what the text fields take of what
// is typed or pasted, and how such a text reaches the text renderer and the
// file system, both of which take UTF-8. Depends on the text renderer.
#pragma once
#include <cstddef>
#include <string>

// A WM_CHAR code a text field drawn in face takes: a printable character of
// the code page that the face draws. A code above 0xFF is a character the
// code page lacks.
bool IsShownCharacter(unsigned code, const char* face);
// The text's characters that IsShownCharacter takes, at most maxChars of
// them; *dropped (when given) tells whether a letter was left out (line
// breaks and control characters do not count).
std::string KeepShownCharacters(const char* text, const char* face, size_t maxChars, bool* dropped = nullptr);
// The word a text field says when it refuses a letter it cannot show.
std::string GetLetterNotShownText();
// The player's text as the text renderer takes it.
std::string PlayerTextToDraw(const std::string& text);
// A typed or pasted path as the file system names it: the desktop's file
// names are UTF-8.
std::string PlayerPathToFileName(const std::string& path);
