// Small text and number helpers shared by the shell and the screens.
#pragma once
#include <cstddef>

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

// The value from a (at time t0) to b (at time t1): a up to t0, b from t1
// on, linear between them and truncated towards a.
int Interpolate(int t0, int t1, int a, int b, int t);
