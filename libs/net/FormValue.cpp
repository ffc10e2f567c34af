// Escaping, unescaping and lookup of form values, and the bounded builder.
#include "libs/net/FormValue.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Converts text to and from the escaped form that can stand inside key=value pairs, and finds
// values in an answer. FindValue locates the still escaped span of a value; the two public finders
// differ in which byte ends that span and in how they report a cut, and both unescape through
// UnescapeFormSpan. CBoundedText builds the sending side: AppendValue escapes into a temporary
// buffer and passes the result to Append. A failed append sets a flag that lasts until Clear, so a
// caller can chain appends and test Failed once at the end.
bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The escape of one byte into esc (at most 4 characters); returns its length.
size_t EscapeByte(unsigned char c, char* esc)
{
    if (c == '&' || c == '=' || c == '[' || c == ']' || c >= 127) {
        esc[0] = '\\';
        // Three octal digits, highest first: '&' is 38, which gives 0, 4 and 6, written as \046.
        esc[1] = static_cast<char>('0' + ((c >> 6) & 7));
        esc[2] = static_cast<char>('0' + ((c >> 3) & 7));
        esc[3] = static_cast<char>('0' + (c & 7));
        return 4;
    }
    if (c == '\\') {
        esc[0] = esc[1] = '\\';
        return 2;
    }
    esc[0] = static_cast<char>(c);
    return 1;
}

bool IsValueByte(unsigned char c) { return c != '&' && c >= 32 && c <= 127; }

}  // namespace

bool EscapeFormValue(const char* sText, char* sOut, size_t nOutSize)
{
    if (!sText || !sOut || nOutSize < 1)
        return false;
    size_t length = 0;
    for (const char* p = sText; *p; ++p) {
        char esc[4];
        size_t n = EscapeByte(static_cast<unsigned char>(*p), esc);
        // The extra 1 keeps space for the NUL. On failure the output is emptied, so half a value
        // is never left behind.
        if (length + n + 1 > nOutSize) {
            sOut[0] = '\0';
            return false;
        }
        std::memcpy(sOut + length, esc, n);
        length += n;
    }
    sOut[length] = '\0';
    return true;
}

bool UnescapeFormSpan(const char* sText, size_t nLength, char* sOut, size_t nOutSize)
{
    if (!sText || !sOut || nOutSize < 1)
        return false;
    size_t out = 0;
    size_t i = 0;
    while (i < nLength) {
        char c = sText[i];
        size_t used = 1;
        // The pair is tested before the octal form and consumed whole. An escaped backslash
        // followed by 046 therefore becomes the four characters \046 and not '&'.
        if (c == '\\' && i + 1 < nLength && sText[i + 1] == '\\') {
            used = 2;
        } else if (c == '\\' && i + 3 < nLength && IsOctal(sText[i + 1]) && IsOctal(sText[i + 2]) &&
                   IsOctal(sText[i + 3])) {
            int value = (sText[i + 1] - '0') * 64 + (sText[i + 2] - '0') * 8 + (sText[i + 3] - '0');
            // \000 would end the text early and \400 is 256, too large for a byte. Both keep their
            // backslash, and the digits then follow as plain characters.
            if (value >= 1 && value <= 255) {
                c = static_cast<char>(value);
                used = 4;
            }
        }
        if (out + 1 >= nOutSize) {
            sOut[out] = '\0';
            return false;
        }
        sOut[out++] = c;
        i += used;
    }
    sOut[out] = '\0';
    return true;
}

bool UnescapeFormValue(const char* sText, char* sOut, size_t nOutSize)
{
    if (!sText)
        return false;
    return UnescapeFormSpan(sText, std::strlen(sText), sOut, nOutSize);
}

char* UnescapeFormValueDup(const char* sText)
{
    if (!sText)
        return nullptr;
    size_t length = std::strlen(sText);
    // Each escape becomes a single byte, so the result is never longer than the source and this
    // size is enough.
    char* out = new (std::nothrow) char[length + 1];
    if (out && !UnescapeFormSpan(sText, length, out, length + 1)) {
        delete[] out;
        return nullptr;
    }
    return out;
}

namespace {
// The value of key=value, the key standing at the start or right after '&';
// null when the key is not there. The value ends where ends(byte) is true.
template <typename EndsValue>
const char* FindValue(const char* sAnswer, const char* sKey, EndsValue ends, size_t* pLength)
{
    if (!sAnswer || !sKey || !*sKey)
        return nullptr;
    size_t keyLength = std::strlen(sKey);
    // After a rejected hit the search moves on by one byte. With key "rank" in "myrank=1&rank=2",
    // the first hit fails because 'y' stands before it, and the second gives "2". When a key is
    // repeated, its first valid occurrence wins.
    for (const char* p = sAnswer; (p = std::strstr(p, sKey)) != nullptr; ++p) {
        bool atStart = p == sAnswer || p[-1] == '&';
        if (!atStart || p[keyLength] != '=')
            continue;
        const char* value = p + keyLength + 1;
        size_t length = 0;
        while (value[length] && !ends(static_cast<unsigned char>(value[length])))
            ++length;
        *pLength = length;
        return value;
    }
    return nullptr;
}
}  // namespace

bool FindFormValue(const char* sAnswer, const char* sKey, char* sOut, size_t nOutSize)
{
    if (!sOut || nOutSize < 1)
        return false;
    sOut[0] = '\0';
    size_t length = 0;
    const char* value =
        FindValue(sAnswer, sKey, [](unsigned char c) { return !IsValueByte(c); }, &length);
    // The length test comes before unescaping, so an empty value counts as missing and out stays
    // the empty string set above.
    return value && length > 0 && UnescapeFormSpan(value, length, sOut, nOutSize);
}

EFormValue FindWholeFormValue(const char* sAnswer, const char* sKey, char* sOut, size_t nOutSize)
{
    if (!sOut || nOutSize < 1)
        return FORM_VALUE_MISSING;
    sOut[0] = '\0';
    size_t length = 0;
    const char* value = FindValue(sAnswer, sKey, [](unsigned char c) { return c == '&'; }, &length);
    if (!value || length == 0)
        return FORM_VALUE_MISSING;
    return UnescapeFormSpan(value, length, sOut, nOutSize) ? FORM_VALUE_WHOLE : FORM_VALUE_CUT;
}

CBoundedText::CBoundedText(char* pBuffer, size_t nSize) : m_pBuffer(pBuffer), m_nSize(nSize)
{
    Clear();
}

void CBoundedText::Clear()
{
    m_nLength = 0;
    // Clear also removes an earlier failure, but a null or zero-sized buffer stays failed, which
    // keeps Append from ever writing to it.
    m_bFailed = !m_pBuffer || m_nSize < 1;
    if (!m_bFailed)
        m_pBuffer[0] = '\0';
}

bool CBoundedText::Append(const char* sFormat, ...)
{
    if (m_bFailed)
        return false;
    va_list args;
    va_start(args, sFormat);
    // m_nLength stays below m_nSize while nothing has failed, so there is at least one byte of
    // room for the NUL.
    size_t room = m_nSize - m_nLength;
    int n = std::vsnprintf(m_pBuffer + m_nLength, room, sFormat, args);
    va_end(args);
    // vsnprintf returns the length it wanted. With 10 bytes of room a result of 10 is already too
    // long, because the NUL needs one. Putting the NUL back at the old end drops the partial text.
    if (n < 0 || static_cast<size_t>(n) >= room) {
        m_pBuffer[m_nLength] = '\0';
        m_bFailed = true;
        return false;
    }
    m_nLength += static_cast<size_t>(n);
    return true;
}

bool CBoundedText::AppendValue(const char* sKey, const char* sValue)
{
    const char* value = sValue ? sValue : "";
    // The worst case is four characters for each byte, plus the NUL: a value of 3 bytes gets 13.
    std::vector<char> escaped(4 * std::strlen(value) + 1);
    if (!EscapeFormValue(value, escaped.data(), escaped.size())) {
        m_bFailed = true;
        return false;
    }
    return Append("&%s=%s", sKey, escaped.data());
}

bool CBoundedText::AppendIfSet(const char* sKey, const char* sValue)
{
    // Skipping an empty value is not a failure, so the result only tells whether an earlier append
    // failed.
    if (!sValue || !*sValue)
        return !m_bFailed;
    return AppendValue(sKey, sValue);
}
