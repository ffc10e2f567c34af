// Texts from info files that the game uses as formats ("ZUF_" texts, the
// about box, the e-mail body) come from files a player can edit. They pass
// through here: a text is used only when its conversions are exactly the
// ones the caller expects, in order; anything else falls back to the
// built-in default.
#pragma once
#include <string>

// True when format holds exactly the conversions of expected ("s", "is",
// "d" ...: one letter per conversion, 'i' and 'd' the same, "%%" allowed),
// with no flags, widths, precisions or length modifiers other than those of
// plain "%s", "%i", "%d", "%u", "%c", "%x" and "%X".
bool FormatMatches(const char* format, const char* expected);

// format when it matches, else fallback (which must match; the caller's own).
const char* ChooseFormat(const char* format, const char* expected, const char* fallback);

// Formats with a format chosen as above, into a string of any length.
std::string FormatText(const char* format, const char* expected, const char* fallback, ...);
