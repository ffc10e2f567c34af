// Strict UTF-8 decoding (see Utf8.h).
#include "libs/text/Utf8.h"

// Turns UTF-8 bytes into code points, one sequence at a time, and stops with false at the first
// bad one; out then holds what was decoded before it. Empty text succeeds with an empty result.
bool DecodeUtf8Strict(const char* pText, size_t nLength, std::u32string& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(pText);
    size_t i = 0;
    while (i < nLength) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int nTrail;
        char32_t cp;
        char32_t minimum;
        if (c >= 0xC2 && c <= 0xDF) {
            nTrail = 1; cp = c & 0x1F; minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            nTrail = 2; cp = c & 0x0F; minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            nTrail = 3; cp = c & 0x07; minimum = 0x10000;
        } else {
            return false;  // a stray continuation byte, C0, C1 or F5 and above
        }
        // The lead byte counts too: a three-byte sequence with two bytes left gives 2 <= 2 and is
        // refused.
        if (nLength - i <= static_cast<size_t>(nTrail)) return false;
        for (int k = 1; k <= nTrail; ++k) {
            const unsigned t = p[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // The bytes E0 80 80 decode to 0, below the minimum 0x800, and F4 90 80 80 to 0x110000,
        // above the limit.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<size_t>(nTrail) + 1;
    }
    return true;
}
