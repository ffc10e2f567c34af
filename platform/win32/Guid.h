// New GUIDs (install ids, pack names), from the system's random source.
#pragma once
#include "platform/win32/Win32Types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

HRESULT CoCreateGuid(GUID* guid);
