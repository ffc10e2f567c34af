/*
 * Checks a printf-style format against the conversions its arguments were made for before it is
 * used. FormatText gets its format from ChooseFormat, which asks FormatMatches, and then prints
 * twice: once to measure, once to fill a buffer of that size.
 */
#include "game/shell/SafeFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

bool FormatMatches(const char* format, const char* expected)
{
    if (!format || !expected)
        return false;
    const char* want = expected;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        char conversion = *++p;
        if (conversion == '%')
            continue;
        // The NUL is tested by itself because strchr also finds a string's terminator; a trailing
        // % is refused here before the loop can step past the end.
        if (conversion == '\0' || !std::strchr("sidcuxX", conversion))
            return false;
        char wanted = *want++;
        if (wanted == '\0')
            return false;
        bool same = conversion == wanted || (std::strchr("id", conversion) && std::strchr("id", wanted));
        if (!same)
            return false;
    }
    // Letters left over mean too few conversions: "%s" against "si" stops at 'i' and fails.
    return *want == '\0';
}

const char* ChooseFormat(const char* format, const char* expected, const char* fallback)
{
    return FormatMatches(format, expected) ? format : fallback;
}

std::string FormatText(const char* format, const char* expected, const char* fallback, ...)
{
    const char* chosen = ChooseFormat(format, expected, fallback);
    va_list args;
    va_start(args, fallback);
    // Measuring uses up an argument list, so it gets a copy and args is still fresh for the second
    // print.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, chosen, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), chosen, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return text;
}
