/*
 * Gathers mostly independent helpers that check their arguments and report failure through their
 * result. The integer interpolations share InterpolateIn and differ only in the types they pass;
 * colours go through the unsigned form a byte at a time. SetInputDeadline and
 * IsInputDeadlinePassed work together through g_nInputDeadline, the only state kept here between
 * calls. Clipboard access and file writing are handed on to the platform and core libraries.
 */
#include "game/shell/ShellUtil.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "libs/core/SafeWrite.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Guid.h"
#include "platform/win32/Resources.h"

namespace {
// The line through (t0, a) and (t1, b) at t, in a type wide enough that
// neither the span of the values nor its product with the time overflows.
template <class Wide, class Time, class Value>
Value InterpolateIn(Time t0, Time t1, Value a, Value b, Time t)
{
    // The two early returns also cover t0 == t1 and a reversed pair, so the duration divided by
    // below is above 0.
    if (t <= t0)
        return a;
    if (t >= t1)
        return b;
    const Wide elapsed = static_cast<Wide>(t) - static_cast<Wide>(t0);
    const Wide duration = static_cast<Wide>(t1) - static_cast<Wide>(t0);
    // Taking the span as a magnitude makes rounding favour a in both directions: from 10 to 0 over
    // 3 ms, at 1 ms the step is 10 / 3 = 3 and the result 7.
    const Wide span = b >= a ? static_cast<Wide>(b) - static_cast<Wide>(a) : static_cast<Wide>(a) - static_cast<Wide>(b);
    const Wide step = elapsed * span / duration;
    return static_cast<Value>(b >= a ? static_cast<Wide>(a) + step : static_cast<Wide>(a) - step);
}

DWORD g_nInputDeadline = 0;
}  // namespace

int Interpolate(int t0, int t1, int a, int b, int t) { return InterpolateIn<int64_t>(t0, t1, a, b, t); }

uint32_t InterpolateUnsigned(uint32_t t0, uint32_t t1, uint32_t a, uint32_t b, uint32_t t)
{
    return InterpolateIn<int64_t>(t0, t1, a, b, t);
}

double InterpolateFloat(float t0, float t1, float a, float b, float t)
{
    if (t <= t0)
        return a;
    if (t >= t1)
        return b;
    // Widened to double before subtracting, so that the differences are not rounded to float.
    return a + (static_cast<double>(t) - t0) * (static_cast<double>(b) - a) / (static_cast<double>(t1) - t0);
}

int64_t Interpolate64(int64_t t0, int64_t t1, int64_t a, int64_t b, int64_t t)
{
    // The product of two 64-bit differences can need more than 64 bits, hence the wider type.
    return InterpolateIn<__int128>(t0, t1, a, b, t);
}

DWORD InterpolateColor(DWORD t0, DWORD t1, DWORD a, DWORD b, DWORD t)
{
    DWORD result = 0;
    // Separate bytes keep one channel from carrying into the next: halfway from 0x00FF00 to
    // 0x0000FF is 0x00807F, as 255 falls by 127 to 128 and 0 rises to 127.
    for (int shift = 0; shift < 24; shift += 8)
        result |= InterpolateUnsigned(t0, t1, (a >> shift) & 0xFF, (b >> shift) & 0xFF, t) << shift;
    return result;
}

void MsToMinSec(DWORD ms, int* minutes, int* seconds)
{
    const DWORD whole = ms / 1000;
    if (minutes)
        *minutes = static_cast<int>(whole / 60);
    if (seconds)
        *seconds = static_cast<int>(whole % 60);
}

bool FormatTime(char* buffer, size_t size, DWORD ms)
{
    if (!buffer || size < 1)
        return false;
    int minutes = 0, seconds = 0;
    MsToMinSec(ms, &minutes, &seconds);
    // 3,660,000 ms is 61 minutes and gives "1:01:00".
    const int written = minutes > 60
                            ? std::snprintf(buffer, size, "%i:%02i:%02i", minutes / 60, minutes % 60, seconds)
                            : std::snprintf(buffer, size, "%i:%02i", minutes, seconds);
    // snprintf returns the length the full text needs, so a cut text gives false although the
    // buffer holds its beginning.
    return written > 0 && static_cast<size_t>(written) < size;
}

bool FormatThousands(char* buffer, size_t size, int value)
{
    if (!buffer || size < 1)
        return false;
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%i", value);
    // Negative values leave here as well, so the grouping below counts digits only and need not
    // allow for a sign.
    if (value < 1000)
        return std::snprintf(buffer, size, "%s", digits) < static_cast<int>(size);
    char grouped[24];
    int out = 0;
    for (int i = 0; i < count; ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 has seven, so
        // commas precede the second and the fifth.
        if (i > 0 && (count - i) % 3 == 0)
            grouped[out++] = ',';
        grouped[out++] = digits[i];
    }
    grouped[out] = '\0';
    return std::snprintf(buffer, size, "%s", grouped) < static_cast<int>(size);
}

int LettersPerMinute(int letters, DWORD ms)
{
    // Also keeps the division below away from 0.
    if (ms < 1000)
        return 0;
    const double seconds = ms * 0.001;
    // 40 letters in 10,000 ms give 40 / 10 * 60 + 5 = 245.
    return static_cast<int>(letters / seconds * 60 + 5);
}

bool SortLetters(const char* word, char* out, size_t size)
{
    if (!word || !*word || !out)
        return false;
    const size_t length = std::strlen(word);
    // Equality is refused too, because the terminator needs a place. Case is not folded; "stone"
    // and "notes" both become "enost".
    if (length >= size)
        return false;
    std::memcpy(out, word, length + 1);
    std::sort(out, out + length);
    return true;
}

bool IsValidEmail(const char* text)
{
    return text && std::strlen(text) >= 6 && std::strchr(text, '@') && std::strchr(text, '.') &&
           !std::strchr(text, ',') && !std::strchr(text, ' ');
}

bool MakeGuidString(char* buffer, size_t size)
{
    GUID guid;
    // The 45 characters are 32 digits, ten dashes, two braces and the terminator, so the longest
    // GUID still fits.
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
    // Skips the major number and one separator: "12.5" reads its minor at offset 3. The length
    // test gives 0 for "v10.", where nothing follows.
    size_t offset = *major >= 10 ? 3 : 2;
    *minor = std::strlen(text) > offset ? std::atoi(text + offset) : 0;
    return true;
}

bool GetClipboardText(char* buffer, size_t size, bool* dropped)
{
    if (!buffer || size < 1)
        return false;
    std::string text;
    if (!ReadClipboardText(text, dropped))
        return false;
    // One place is kept for the terminator. When the read fails the buffer is left untouched.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return true;
}

bool SetClipboardText(const char* text) { return WriteClipboardText(text); }

bool PtInRectInclusive(int x, int y, const RECT& rect)
{
    // Unlike Win32's PtInRect, the right and bottom edges count as inside.
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

// The sum may wrap: set at 0xFFFFFFF0 for 32 ms the deadline is 0x10, and at 0xFFFFFFF8 the signed
// difference is -24, so it has not passed. This holds for spans below 2^31 ms, about 24 days.
void SetInputDeadline(DWORD ms) { g_nInputDeadline = GetTickCount() + ms; }

// The difference read as signed, so that the clock's wrap does not matter.
bool IsInputDeadlinePassed() { return static_cast<int32_t>(GetTickCount() - g_nInputDeadline) >= 0; }

bool FileExists(const char* path)
{
    struct stat info;
    // stat succeeds for a directory as well, so one counts as existing.
    return path && *path && stat(path, &info) == 0;
}

bool WriteResourceToFile(HINSTANCE module, const char* name, const char* type, const char* path)
{
    if (!name || !type || !path || !*path)
        return false;
    HRSRC resource = FindResourceA(module, name, type);
    // Each step yields 0 or null when the one before failed, so one test of data at the end covers
    // them all. The locked memory belongs to the module and is not freed.
    const DWORD size = resource ? SizeofResource(module, resource) : 0;
    const void* data = size ? LockResource(LoadResource(module, resource)) : nullptr;
    return data && SafeWriteFile(path, data, size);
}

std::string FormatBuildTimeStamp(const char* date, const char* time)
{
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char month[4] = {};
    std::tm when{};
    if (!date || !time || std::sscanf(date, "%3s %d %d", month, &when.tm_mday, &when.tm_year) != 3 ||
        std::sscanf(time, "%d:%d:%d", &when.tm_hour, &when.tm_min, &when.tm_sec) != 3)
        return "";
    const char* found = std::strstr(kMonths, month);
    // Only a match on a month boundary counts: "May" is at 12 and gives month 4, while "anF" is
    // found at 1 and refused.
    if (!found || std::strlen(month) != 3 || (found - kMonths) % 3 != 0)
        return "";
    when.tm_mon = static_cast<int>((found - kMonths) / 3);
    // tm_year counts from 1900, so 2005 becomes 105.
    when.tm_year -= 1900;
    // timegm fills in the weekday and touches no time zone.
    if (timegm(&when) == static_cast<time_t>(-1))
        return "";
    char text[64];
    return std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &when) ? text : "";
}
