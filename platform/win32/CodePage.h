// The game's character set, the Western ANSI code page: one byte a
// character, as the game types, stores and sends its player's texts (names,
// tickets, addresses, pack names, typed paths), against the desktop's UTF-8
// (its text input, its clipboard, its file names and our text renderer).
#pragma once
#include <string>

// The character of an ANSI byte; 0 for the five bytes the page leaves out.
char32_t AnsiToCodePoint(unsigned char c);
// The ANSI byte of a character, or -1 when the page lacks it.
int CodePointToAnsi(char32_t codePoint);
// The characters of UTF-8 text one by one; a cut or stray byte is skipped.
std::u32string DecodeUtf8Loosely(const char* utf8);
// UTF-8 to ANSI; characters the page lacks are dropped, and *dropped (when
// given) tells whether any was.
std::string Utf8ToAnsi(const char* utf8, bool* dropped = nullptr);
// ANSI to UTF-8; the page's undefined bytes are dropped.
std::string AnsiToUtf8(const std::string& ansi);
