#include "game/shell/ShellUtil.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/Guid.h"

bool MakeGuidString(char* buffer, size_t size)
{
    GUID guid;
    if (!buffer || size < kGuidTextSize || FAILED(CoCreateGuid(&guid)))
        return false;
    const BYTE* b = guid.Data4;
    int written = std::snprintf(buffer, size, "{%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X}", guid.Data1, guid.Data2, guid.Data3,
                                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    return written > 0 && static_cast<size_t>(written) < size;
}

bool ParseVersion(const char* text, int* major, int* minor)
{
    if (!text || !major || !minor)
        return false;
    size_t length = std::strlen(text);
    if (length < 3)
        return false;
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) {
        if (length < 4)
            return false;
        ++text;
    }
    *major = std::atoi(text);
    size_t offset = *major >= 10 ? 3 : 2;
    *minor = std::strlen(text) > offset ? std::atoi(text + offset) : 0;
    return true;
}

int Interpolate(int t0, int t1, int a, int b, int t)
{
    if (t <= t0)
        return a;
    if (t >= t1)
        return b;
    // 64-bit, so that long times and wide ranges do not overflow; the
    // quotient truncates towards zero, which moves from a towards b.
    const int64_t step = static_cast<int64_t>(t) - t0;
    return static_cast<int>(a + step * (static_cast<int64_t>(b) - a) / (static_cast<int64_t>(t1) - t0));
}
