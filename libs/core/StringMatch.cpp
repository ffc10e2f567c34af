/*
 * Matches wildcard patterns and trims, compares, upper-cases and copies texts byte by byte.
 * Trimmed gives CompareTrimmed and TrimCopy a view into the caller's text, so that text must
 * outlive the view. UpperCopy returns a new string, while TrimCopy writes into a buffer the caller
 * provides.
 */
#include "libs/core/StringMatch.h"

#include <cstring>
#include <string_view>
#include <strings.h>

namespace {
// Space and control characters. Bytes from 0x80 up are kept: they are parts
// of UTF-8 characters in the game's texts.
bool IsBlank(unsigned char c) { return c <= 32; }

std::string_view Trimmed(const char* text, size_t length)
{
    size_t begin = 0;
    while (begin < length && IsBlank(static_cast<unsigned char>(text[begin])))
        ++begin;
    // Stops at begin, so a text of blanks alone gives an empty view.
    while (length > begin && IsBlank(static_cast<unsigned char>(text[length - 1])))
        --length;
    return std::string_view(text + begin, length - begin);
}
}  // namespace

bool WildcardMatch(const char* pattern, const char* text)
{
    if (!pattern || !text)
        return false;
    // Up to the first '*' each character must fit in place, as there is no earlier choice to go
    // back to.
    while (*text && *pattern != '*') {
        if (*pattern != *text && *pattern != '?')
            return false;
        ++pattern;
        ++text;
    }
    const char* patternMark = nullptr;
    const char* textMark = nullptr;
    while (*text) {
        if (*pattern == '*') {
            if (!*++pattern)
                return true;
            // Remembers where to retry: the pattern after the '*' and the next text position. For
            // "*ab" on "aab", 'b' fails at the second 'a', so matching restarts there and
            // succeeds. A later '*' replaces these marks, because the earlier one need never take
            // more.
            patternMark = pattern;
            textMark = text + 1;
        } else if (*pattern == *text || *pattern == '?') {
            ++pattern;
            ++text;
        } else if (patternMark) {
            pattern = patternMark;
            text = textMark++;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" fits "a" while "a?" does not.
    while (*pattern == '*')
        ++pattern;
    return !*pattern;
}

int CompareTrimmed(const char* a, const char* b, bool ignoreCase)
{
    if (!a || !b)
        return 0;
    std::string_view left = Trimmed(a, std::strlen(a));
    std::string_view right = Trimmed(b, std::strlen(b));
    size_t common = left.size() < right.size() ? left.size() : right.size();
    int order = ignoreCase ? strncasecmp(left.data(), right.data(), common)
                           : std::memcmp(left.data(), right.data(), common);
    // When the common part is equal the shorter text comes first: " ab " against "abc" gives -1.
    if (order != 0 || left.size() == right.size())
        return order;
    return left.size() < right.size() ? -1 : 1;
}

std::string UpperCopy(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

void TrimCopy(const char* source, size_t length, char* destination, size_t destinationSize)
{
    // Also keeps destinationSize - 1 below from wrapping around.
    if (!destination || destinationSize == 0)
        return;
    std::string_view trimmed = source ? Trimmed(source, length) : std::string_view();
    size_t count = trimmed.size() < destinationSize - 1 ? trimmed.size() : destinationSize - 1;
    std::memcpy(destination, trimmed.data(), count);
    destination[count] = '\0';
}
