// The system palette of the display device context (see SystemPalette.h).
#include "platform/win32/SystemPalette.h"

#include <algorithm>
#include <cstring>

namespace {

// Answers palette queries for a single display context from two constant tables. CreateDCA hands
// out the same token for each "DISPLAY" request, and the other calls compare their handle with it
// before they answer. Nothing is allocated, so DeleteDC only reports whether the handle was the
// token.
constexpr int kPaletteSize = 256;
constexpr int kReserved = 20;

// The reserved colours: the first ten and the last ten entries.
constexpr PALETTEENTRY kLow[kReserved / 2] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
};
// Element i is system entry 246 + i.
constexpr PALETTEENTRY kHigh[kReserved / 2] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// A token: the one display context there is.
HDC DisplayDc()
{
    // Only its address matters: it is non-null and the same for the whole run.
    static char token;
    return reinterpret_cast<HDC>(&token);
}

PALETTEENTRY SystemEntry(UINT index)
{
    if (index < kReserved / 2)
        return kLow[index];
    // Index 246 gives kHigh[0] and 255 gives kHigh[9]; the entries 10 to 245 between the two
    // tables read as black.
    if (index >= kPaletteSize - kReserved / 2)
        return kHigh[index - (kPaletteSize - kReserved / 2)];
    return PALETTEENTRY{0, 0, 0, 0};
}

}  // namespace

HDC CreateDCA(const char* driver, const char*, const char*, const void*)
{
    return driver && std::strcmp(driver, "DISPLAY") == 0 ? DisplayDc() : nullptr;
}

BOOL DeleteDC(HDC dc) { return dc == DisplayDc(); }

int GetDeviceCaps(HDC dc, int index)
{
    if (dc != DisplayDc())
        return 0;
    switch (index) {
    case SIZEPALETTE: return kPaletteSize;
    case NUMRESERVED: return kReserved;
    default: return 0;
    }
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries)
{
    // Refusing start at 256 or above also keeps the subtraction below from wrapping round.
    if (dc != DisplayDc() || !entries || start >= kPaletteSize)
        return 0;
    // A start of 250 with a count of 20 copies 6 entries.
    const UINT copied = std::min<UINT>(count, kPaletteSize - start);
    for (UINT i = 0; i < copied; ++i)
        entries[i] = SystemEntry(start + i);
    return copied;
}
