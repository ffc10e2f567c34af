// Small helpers shared by the shell and the screens: interpolation over
// time, formatters of times and numbers, word and address checks, GUID and
// version texts, the clipboard, rectangle tests, the input deadline and file
// helpers. Texts of the info files are looked up with GetText
// (libs/rez/ZubInfo.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/Win32Types.h"

// The value at time t of a line from a (at t0) to b (at t1): a up to t0, b
// from t1 on, else a + (t - t0) * (b - a) / (t1 - t0) with the magnitude
// divided as an integer, so that results move from a towards b.
int Interpolate(int t0, int t1, int a, int b, int t);
uint32_t InterpolateUnsigned(uint32_t t0, uint32_t t1, uint32_t a, uint32_t b, uint32_t t);
double InterpolateFloat(float t0, float t1, float a, float b, float t);
int64_t Interpolate64(int64_t t0, int64_t t1, int64_t a, int64_t b, int64_t t);
// Each of the three low colour bytes by itself; the top byte is 0.
DWORD InterpolateColor(DWORD t0, DWORD t1, DWORD a, DWORD b, DWORD t);

// Whole minutes and the seconds left of a time in ms; either may be null.
void MsToMinSec(DWORD ms, int* minutes, int* seconds);
// "m:ss", or "h:mm:ss" above 60 minutes (exactly 60 minutes is "60:00").
bool FormatTime(char* buffer, size_t size, DWORD ms);
// 1234567 as "1,234,567"; values below 1000, negative ones included, plain.
bool FormatThousands(char* buffer, size_t size, int value);
// Letters typed per minute: 0 under one second, else letters / seconds * 60
// + 5, truncated.
int LettersPerMinute(int letters, DWORD ms);
// The word's characters in ascending order (the key under which anagrams
// meet); false for an empty word or an output too small.
bool SortLetters(const char* word, char* out, size_t size);
// At least 6 characters with an "@" and a ".", and neither "," nor a blank.
bool IsValidEmail(const char* text);

// The longest text MakeGuidString writes: eleven hexadecimal fields without
// leading zeros (8 + 4 + 4 + 8 * 2 digits), ten dashes and two braces.
constexpr size_t kGuidTextSize = 45;

// A new GUID as "{%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X}" (the 32-bit field, the
// two 16-bit fields, then the eight bytes one by one) into a buffer of at
// least kGuidTextSize characters.
bool MakeGuidString(char* buffer, size_t size);

// "v1.1" gives 1 and 1: an optional leading non-digit, the major number,
// and the minor number two characters after it (three after a two-digit
// major).
bool ParseVersion(const char* text, int* major, int* minor);
// A build's date and time as the compiler writes them ("May 16 2005",
// "12:31:15") in the form "Mon May 16 12:31:15 2005", weekday included;
// "" for a date that does not read.
std::string FormatBuildTimeStamp(const char* date, const char* time);

// The clipboard's text in the game's code page, cut to size - 1 characters
// and terminated; false without a buffer or when the clipboard holds no
// text. *dropped (when given) tells whether a letter the page lacks was left out.
bool GetClipboardText(char* buffer, size_t size, bool* dropped = nullptr);
bool SetClipboardText(const char* text);

// left <= x <= right and top <= y <= bottom.
bool PtInRectInclusive(int x, int y, const RECT& rect);

// The play screen ignores left clicks until GetTickCount passes the deadline.
void SetInputDeadline(DWORD ms);
bool IsInputDeadlinePassed();

bool FileExists(const char* path);
// The bytes of an executable's resource written to a file; false when an
// argument or the resource is missing or empty, or the file cannot be made.
bool WriteResourceToFile(HINSTANCE module, const char* name, const char* type, const char* path);
