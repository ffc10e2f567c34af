// Strict UTF-8 decoding for the text renderer: overlong forms, surrogates,
// values above U+10FFFF and cut sequences are refused, never guessed at.
#pragma once
#include <cstddef>
#include <string>

bool DecodeUtf8Strict(const char* pText, size_t nLength, std::u32string& out);
