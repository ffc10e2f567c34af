// The Western ANSI code page against UTF-8 (see CodePage.h).
#include "platform/win32/CodePage.h"

#include <iterator>

namespace {
// Bytes 0x80-0x9F of the page, where it differs from Latin-1; 0 where it
// has no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most are enough here, since the largest character the page yields is 0x2122. For
// example 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

char32_t AnsiToCodePoint(unsigned char c)
{
    return c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c;
}

int CodePointToAnsi(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // Characters 0x80-0x9F also end up here and find no entry, so they give -1. The index is the
    // byte's distance from 0x80: 0x2122 stands at 25 and returns 0x99.
    for (size_t i = 0; i < std::size(kHighControls); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return static_cast<int>(0x80 + i);
    return -1;
}

std::u32string DecodeUtf8Loosely(const char* utf8)
{
    std::u32string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*p) {
        char32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
        else { ++p; continue; }  // a stray continuation byte
        ++p;
        bool valid = true;
        // A wrong byte is left unread, so the outer loop takes it as a new start: 0xC3 followed by
        // 'A' loses 0xC3 but keeps 'A'. The terminator also fails this test, which keeps a cut
        // sequence from running past the end. A whole one, 0xE2 0x82 0xAC, builds 0x2, 0x82, then
        // 0x20AC.
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) { valid = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (valid)
            out.push_back(cp);
    }
    return out;
}

std::string Utf8ToAnsi(const char* utf8, bool* dropped)
{
    std::string out;
    bool lost = false;
    // Malformed bytes never reach this loop, so they do not set the dropped flag. Null text gives
    // an empty result with the flag false.
    for (char32_t cp : DecodeUtf8Loosely(utf8)) {
        const int ansi = CodePointToAnsi(cp);
        if (ansi < 0)
            lost = true;
        else
            out.push_back(static_cast<char>(ansi));
    }
    if (dropped)
        *dropped = lost;
    return out;
}

std::string AnsiToUtf8(const std::string& ansi)
{
    std::string out;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. A zero byte in
    // the string is dropped like the undefined ones, because both map to 0.
    for (char c : ansi)
        if (const char32_t cp = AnsiToCodePoint(static_cast<unsigned char>(c)))
            AppendUtf8(cp, out);
    return out;
}
