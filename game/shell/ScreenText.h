// Texts drawn straight onto the screen's buffers or onto one surface with
// the game's text renderer (g_ZubText) and the engine's display.
#pragma once
#include <string>

#include "libs/text/ZubText.h"

class CDirSurf;

// Into the back buffer and then, with the same rectangle, into the work
// buffer, so that the text survives the next restore of the background. The
// caller's rectangle is left as it is. False when either buffer is missing.
bool DrawScreenText(const char* text, const RECT& rect, const CTextStyle& style);
bool DrawSurfaceText(CDirSurf* surface, const char* text, const RECT& rect, const CTextStyle& style);

// Where the text would lie, drawn into the rectangle in the style; false
// when it cannot be laid out.
bool MeasureText(const char* text, const RECT& rect, const CTextStyle& style, RECT& box);
// head + tail when that fits the rectangle, else head cut short with "..."
// before the tail (the tail alone when even one letter is too many).
std::string FitTextInRect(const std::string& head, const std::string& tail, const RECT& rect,
                          const CTextStyle& style);

// A fully opaque style with a shadow offset the same way down and right
// (heights in 1/64 pixel, the width following the height).
CTextStyle ShadowedTextStyle(const char* face, int height, COLORREF colour, int shadowOffset, COLORREF shadowColour,
                             int shadowOpacity, DWORD flags, int spacingAdjustment);
