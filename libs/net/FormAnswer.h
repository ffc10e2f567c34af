// Typed reads of one server answer of key=value pairs: indexed keys
// "name[3]" for rows and plain keys "rank" for single values. A view over
// the caller's text; the leaderboard client and the score tables read rows
// through it.
#pragma once
#include <cstddef>
#include <cstdint>

class CFormAnswer {
public:
    explicit CFormAnswer(const char* sAnswer) : m_sAnswer(sAnswer) {}

    // The value of "name[index]" (index 1 or more) or of the plain "name"
    // (index 0), unescaped into out. False for a missing or empty value, and
    // for one that does not fit (out then holds it cut).
    bool GetText(int nIndex, const char* sName, char* sOut, size_t nOutSize) const;
    // Decimal numbers clamped to their type's range; the default when absent.
    int GetInt(int nIndex, const char* sName, int nDefault) const;
    int64_t GetInt64(int nIndex, const char* sName, int64_t nDefault) const;
    // "true" in any case; the default when absent.
    bool GetBool(int nIndex, const char* sName, bool bDefault) const;

private:
    const char* m_sAnswer;
};
