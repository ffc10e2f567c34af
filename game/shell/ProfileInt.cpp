/*
 * Turns an integer into decimal text, which for 32 bits takes at most 11 characters and a NUL, and
 * stores it as a profile string.
 */
#include "game/shell/ProfileInt.h"

#include <cstdio>

#include "platform/win32/Profile.h"

BOOL WriteProfileInt(const char* section, const char* key, int value, const char* fileName)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return WritePrivateProfileStringA(section, key, text, fileName);
}
