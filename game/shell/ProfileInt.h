// Integer keys of an ini file, written as decimal text.
#pragma once
#include "platform/win32/Win32Types.h"

BOOL WriteProfileInt(const char* section, const char* key, int value, const char* fileName);
