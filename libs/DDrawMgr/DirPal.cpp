// The engine's DirectDraw palettes (see DirPal.h).
#include "libs/DDrawMgr/DirPal.h"

#include <cstring>
#include <strings.h>
#include <vector>

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/core/WholeFile.h"
#include "platform/win32/Resources.h"

// This has to stay a macro: __LINE__ then gives the line of the failing call, while inside a
// helper function it would give the helper's own line each time.
#define REPORT(code) CDDrawMgr::ReportError("Dirpal", __LINE__, (code))

namespace {

// A BMP palette file: the file header, the information header with the
// colour table, and as many bytes again as the table, each required in full.
constexpr size_t kBmpFileHeader = 14;
constexpr size_t kBmpInfoHeader = 40;
constexpr size_t kBmpTable = 1024;
// The sum is 14 + 40 + 1024 + 1024 = 2102 bytes, while ReadRgb reads up to byte 1078, the end of
// the colour table.
constexpr size_t kBmpNeeded = kBmpFileHeader + kBmpInfoHeader + kBmpTable + kBmpTable;
// Palette files larger than this are refused before they are read.
constexpr uint64_t kMaxPaletteFile = 64u << 20;

void EntriesFromRgb(const BYTE* rgb, PALETTEENTRY* entries)
{
    // The source must hold 768 bytes, which the caller checks first. Entry 2 comes from bytes 6, 7
    // and 8; the flags byte is set to zero.
    for (int i = 0; i < CDirPal::kEntries; ++i)
        entries[i] = PALETTEENTRY{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 0};
}

// The extension of the file name (after its last '.'), or null.
const char* Extension(const char* path)
{
    // The search for the dot starts at the last slash, so a dot in a folder name does not count:
    // "gfx.old/title" gives null, and ReadRgb then looks for a resource of that name.
    const char* name = std::strrchr(path, '/');
    const char* dot = std::strrchr(name ? name : path, '.');
    return dot ? dot + 1 : nullptr;
}

// The 768 bytes of triples a palette source holds, or false.
bool ReadRgb(const char* path, BYTE* rgb)
{
    const char* ext = Extension(path);
    const bool bmp = ext && strcasecmp(ext, "BMP") == 0;
    const bool pcx = ext && strcasecmp(ext, "PCX") == 0;
    const bool pal = ext && strcasecmp(ext, "PAL") == 0;
    if (!bmp && !pcx && !pal) {
        HRSRC resource = FindResourceA(nullptr, path, "PALETTE");
        const void* data = resource ? LockResource(LoadResource(nullptr, resource)) : nullptr;
        if (!data || SizeofResource(nullptr, resource) < CDirPal::kRgbSize)
            return false;
        std::memcpy(rgb, data, CDirPal::kRgbSize);
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxPaletteFile))
        return false;
    if (bmp) {
        if (bytes.size() < kBmpNeeded)
            return false;
        // The colour table holds blue, green, red and an unused byte.
        const uint8_t* table = bytes.data() + kBmpFileHeader + kBmpInfoHeader;
        for (int i = 0; i < CDirPal::kEntries; ++i) {
            rgb[i * 3] = table[i * 4 + 2];
            rgb[i * 3 + 1] = table[i * 4 + 1];
            rgb[i * 3 + 2] = table[i * 4];
        }
        return true;
    }
    if (bytes.size() < CDirPal::kRgbSize)
        return false;
    // The size test above also guards the subtraction: a 1000-byte PCX file gives its triples from
    // byte 232 on, a PAL file from byte 0.
    std::memcpy(rgb, pcx ? bytes.data() + bytes.size() - CDirPal::kRgbSize : bytes.data(), CDirPal::kRgbSize);
    return true;
}

}  // namespace

bool CDirPal::Create(IDirectDraw2* ddraw, const PALETTEENTRY* entries, DWORD caps)
{
    // The old palette goes before the arguments are checked, so after a failure the object holds
    // no palette and IsValid is false.
    Release();
    if (!ddraw || !entries)
        return false;
    // The copy is filled before DirectDraw is asked, so GetEntries shows the new colours even when
    // the creation fails.
    std::memcpy(m_entries, entries, sizeof(m_entries));
    const HRESULT result = ddraw->CreatePalette(caps, m_entries, &m_pPalette, nullptr);
    if (FAILED(result)) {
        REPORT(result);
        m_pPalette = nullptr;
        return false;
    }
    return true;
}

bool CDirPal::LoadFile(IDirectDraw2* ddraw, const char* path, DWORD caps)
{
    BYTE rgb[kRgbSize];
    // The chain stops at its first failure. Release runs inside Create, so a file that cannot be
    // read leaves the present palette in place.
    return path && ReadRgb(path, rgb) && CreateFromRgb(ddraw, rgb, sizeof(rgb), caps);
}

bool CDirPal::CreateFromRgb(IDirectDraw2* ddraw, const BYTE* rgb, size_t size, DWORD caps)
{
    if (!rgb || size < kRgbSize)
        return false;
    PALETTEENTRY entries[kEntries];
    EntriesFromRgb(rgb, entries);
    return Create(ddraw, entries, caps);
}

bool CDirPal::CreateFromDataEnd(IDirectDraw2* ddraw, const BYTE* data, size_t size, DWORD caps)
{
    // The size is tested before the subtraction, which would otherwise point before the start of
    // the data.
    return data && size >= kRgbSize && CreateFromRgb(ddraw, data + size - kRgbSize, kRgbSize, caps);
}

void CDirPal::Release()
{
    if (m_pPalette)
        m_pPalette->Release();
    // The null pointer makes a second Release, such as the destructor's, do nothing.
    m_pPalette = nullptr;
}

HRESULT CDirPal::SetEntries(int start, int count, const PALETTEENTRY* entries)
{
    if (!m_pPalette || !entries || start < 0 || count < 0 || start + count > kEntries)
        return DDERR_INVALIDPARAMS;
    // MergeSystemColors passes m_entries itself, so source and destination can be the same memory,
    // which memmove allows. The copy keeps the new colours even if the palette call below fails.
    std::memmove(m_entries + start, entries, static_cast<size_t>(count) * sizeof(PALETTEENTRY));
    // Without a manager there is no blank to wait for; the entries go in anyway.
    CDDrawMgr* mgr = CDDrawMgr::GetCurrent();
    if (mgr && mgr->GetDirectDraw())
        mgr->GetDirectDraw()->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    return m_pPalette->SetEntries(0, static_cast<DWORD>(start), static_cast<DWORD>(count), m_entries + start);
}

bool CDirPal::MergeSystemColors()
{
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc)
        return false;
    const int size = GetDeviceCaps(dc, SIZEPALETTE);
    const int half = GetDeviceCaps(dc, NUMRESERVED) / 2;
    PALETTEENTRY low[kEntries / 2], high[kEntries / 2];
    // Half of the reserved colours lie at each end of the system palette. With 256 entries and 20
    // reserved, half is 10 and places 0 to 9 and 246 to 255 are read. The bounds keep half within
    // the 128-entry arrays and the two ends apart.
    const bool read = size > 0 && size <= kEntries && half > 0 && half * 2 <= size &&
                      GetSystemPaletteEntries(dc, 0, static_cast<UINT>(half), low) == static_cast<UINT>(half) &&
                      GetSystemPaletteEntries(dc, static_cast<UINT>(size - half), static_cast<UINT>(half), high) ==
                          static_cast<UINT>(half);
    DeleteDC(dc);
    if (!read)
        return false;
    // Copies the three colours and leaves the entry's flags as they were.
    auto take = [](PALETTEENTRY& to, const PALETTEENTRY& from) {
        to.peRed = from.peRed;
        to.peGreen = from.peGreen;
        to.peBlue = from.peBlue;
    };
    for (int i = 0; i < half; ++i) {
        take(m_entries[i], low[i]);
        take(m_entries[size - half + i], high[i]);
    }
    const HRESULT result = SetEntries(0, kEntries, m_entries);
    if (FAILED(result)) {
        REPORT(result);
        return false;
    }
    return true;
}
