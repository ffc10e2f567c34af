// The display device context's palette side: the 256-entry system palette of
// an 8-bit screen with the 20 colours the system reserves (10 at each end),
// as the palette code reads them through GetDeviceCaps and
// GetSystemPaletteEntries. Nothing else of GDI is offered.
#pragma once
#include "platform/win32/Window.h"

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// GetDeviceCaps indices.
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;

// Only the "DISPLAY" driver is known; anything else gives null.
HDC CreateDCA(const char* driver, const char* device, const char* output, const void* mode);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
// Copies entries start .. start + count - 1 (cut at 256); the number copied.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
