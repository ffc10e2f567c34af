// Typed reads of key=value answers.
#include "libs/net/FormAnswer.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "libs/net/FormValue.h"

namespace {

// Builds one lookup key from a name and an index, finds its value through FindFormValue and
// converts it. GetText does the lookup; the typed readers call it with a 64-byte stack buffer and
// return the caller's default when it fails, so a value over 63 characters counts as absent.
constexpr size_t kMaxKeyLength = 288;

int64_t ParseDecimal(const char* text, int64_t low, int64_t high)
{
    // Text that does not start with a number gives 0, not the default, and trailing text is
    // ignored: "12abc" reads as 12.
    long long value = std::strtoll(text, nullptr, 10);
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

}  // namespace

bool CFormAnswer::GetText(int nIndex, const char* sName, char* sOut, size_t nOutSize) const
{
    if (!m_sAnswer || nIndex < 0 || !sName || !*sName || !sOut || nOutSize < 1)
        return false;
    sOut[0] = '\0';
    char key[kMaxKeyLength];
    int length = nIndex > 0 ? std::snprintf(key, sizeof(key), "%s[%i]", sName, nIndex)
                            : std::snprintf(key, sizeof(key), "%s", sName);
    // A key cut to the buffer could match a different entry, so it is refused.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(key))
        return false;
    return FindFormValue(m_sAnswer, key, sOut, nOutSize);
}

int CFormAnswer::GetInt(int nIndex, const char* sName, int nDefault) const
{
    char value[64];
    if (!GetText(nIndex, sName, value, sizeof(value)))
        return nDefault;
    return static_cast<int>(ParseDecimal(value, INT32_MIN, INT32_MAX));
}

int64_t CFormAnswer::GetInt64(int nIndex, const char* sName, int64_t nDefault) const
{
    char value[64];
    if (!GetText(nIndex, sName, value, sizeof(value)))
        return nDefault;
    return ParseDecimal(value, INT64_MIN, INT64_MAX);
}

bool CFormAnswer::GetBool(int nIndex, const char* sName, bool bDefault) const
{
    char value[64];
    if (!GetText(nIndex, sName, value, sizeof(value)))
        return bDefault;
    // A value that is present but not "true", such as "1", gives false whatever the default is.
    return strcasecmp(value, "true") == 0;
}
