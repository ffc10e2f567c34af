// Form values of the game's servers: key=value pairs joined by '&', values
// escaped with backslash sequences (never URL-encoded), and a bounded text
// builder for request bodies. Used by the leaderboards, the dictionary
// update, word submission and pack submission.
#pragma once
#include <cstddef>

// Writes '&' '=' '[' ']' as "\046" "\075" "\133" "\135", a backslash as two
// and every byte of 127 or more as a backslash and three octal digits.
// False when out (size including the NUL) cannot hold the result.
bool EscapeFormValue(const char* sText, char* sOut, size_t nOutSize);
// Undoes the escapes; any other backslash stays. The result is always
// terminated inside out; false (and a cut result) when it does not fit.
bool UnescapeFormValue(const char* sText, char* sOut, size_t nOutSize);
// The same over nLength characters of text.
bool UnescapeFormSpan(const char* sText, size_t nLength, char* sOut, size_t nOutSize);
// A new[] buffer holding the unescaped text, or null; free it with delete[].
char* UnescapeFormValueDup(const char* sText);
// Finds key=value in an answer, the key standing at the start or right after
// '&'. The value runs to '&', the end, or a byte below 32 or above 127, and is
// unescaped into out. False for a missing or empty value.
bool FindFormValue(const char* sAnswer, const char* sKey, char* sOut, size_t nOutSize);
// The same, the value running to the next '&' or the end whatever it holds
// (line breaks too), and cut to fit out rather than refused.
enum EFormValue { FORM_VALUE_MISSING, FORM_VALUE_WHOLE, FORM_VALUE_CUT };
EFormValue FindWholeFormValue(const char* sAnswer, const char* sKey, char* sOut, size_t nOutSize);

// Appends formatted text to a buffer of fixed size, or nothing at all when
// the result would not fit with its NUL: a request is never sent cut short.
class CBoundedText {
public:
    CBoundedText(char* pBuffer, size_t nSize);
    bool Append(const char* sFormat, ...) __attribute__((format(printf, 2, 3)));
    // Appends "&key=value" with the value escaped (EscapeFormValue).
    bool AppendValue(const char* sKey, const char* sValue);
    // The same, only when the value is not empty.
    bool AppendIfSet(const char* sKey, const char* sValue);
    size_t Length() const { return m_nLength; }
    bool Failed() const { return m_bFailed; }
    void Clear();

private:
    char* m_pBuffer;
    size_t m_nSize;
    size_t m_nLength = 0;
    bool m_bFailed = false;
};
