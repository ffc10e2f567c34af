/*
 * Wraps the Win32 private-profile calls for the one path given at construction. The class keeps no
 * values in memory: each read or write goes to the profile functions, with integers and flags
 * built on the plain int and text calls.
 */
#include "game/shell/SettingsFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/Profile.h"

int CSettingsFile::GetInt(const char* section, const char* key, int defaultValue) const
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_sPath.c_str()));
}

bool CSettingsFile::GetFlag(const char* section, const char* key, bool defaultValue) const
{
    return GetInt(section, key, defaultValue ? 1 : 0) != 0;
}

void CSettingsFile::GetText(const char* section, const char* key, const char* defaultValue, char* buffer,
                            size_t size) const
{
    // A size of 0 would make size - 1 below wrap round.
    if (!buffer || size == 0)
        return;
    GetPrivateProfileStringA(section, key, defaultValue, buffer, static_cast<DWORD>(size), m_sPath.c_str());
    buffer[size - 1] = '\0';
}

int64_t CSettingsFile::GetInt64(const char* section, const char* key, int64_t defaultValue) const
{
    char text[64];
    GetText(section, key, "", text, sizeof text);
    if (!text[0])
        return defaultValue;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil a good value.
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    // Leading digits are enough: "12abc" reads as 12.
    if (end == text || errno == ERANGE)
        return defaultValue;
    return value;
}

void CSettingsFile::WriteInt(const char* section, const char* key, int value) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    WriteText(section, key, text);
}

void CSettingsFile::WriteInt64(const char* section, const char* key, int64_t value) const
{
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    WriteText(section, key, text);
}

void CSettingsFile::WriteText(const char* section, const char* key, const char* value) const
{
    // WritePrivateProfileStringA takes a null string as an order to delete the key, so null is
    // replaced first.
    WritePrivateProfileStringA(section, key, value ? value : "", m_sPath.c_str());
}
