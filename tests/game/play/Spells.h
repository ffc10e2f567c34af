// Whether a word can be laid from a set of letters, each used at most as
// often as it is given: the check the dictionary and recording tests share.
#pragma once
#include <string>

inline bool Spells(const std::string& letters, const std::string& word)
{
    int left[256] = {};
    for (unsigned char c : letters)
        ++left[c];
    for (unsigned char c : word)
        if (--left[c] < 0)
            return false;
    return true;
}
