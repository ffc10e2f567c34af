// Text helpers of the archive and info-file readers: '*' and '?' patterns,
// and comparison and copying of texts without their surrounding blanks.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// True when the whole text matches the whole pattern: '*' any run of
// characters (none too), '?' exactly one, anything else itself, with case.
bool WildcardMatch(const char* pattern, const char* text);

// Compares a and b without their leading and trailing blanks (space and
// control characters); 0 when either is null.
int CompareTrimmed(const char* a, const char* b, bool ignoreCase);

// The text with its ASCII letters in upper case (archive names).
std::string UpperCopy(std::string_view text);

// Copies source[0, length) without its surrounding blanks into destination,
// cut to destinationSize - 1 characters and NUL-terminated.
void TrimCopy(const char* source, size_t length, char* destination, size_t destinationSize);
