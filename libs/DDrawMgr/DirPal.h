// One DirectDraw palette of the engine with a copy of its 256 entries: made
// from entries, from 768 bytes of red, green, blue triples, from BMP, PCX and
// PAL files, from "PALETTE" resources or from the end of a block of data; it
// can take in the colours the system reserves and set entries in step with
// the vertical blank. The DirectDraw manager makes and owns every one.
#pragma once
#include <cstddef>
#include <list>

#include "platform/ddraw/DDraw.h"

class CDirPal {
public:
    static constexpr int kEntries = 256;
    // Palette data in files and resources: 256 red, green, blue triples.
    static constexpr size_t kRgbSize = 768;

    CDirPal() = default;
    ~CDirPal() { Release(); }
    CDirPal(const CDirPal&) = delete;
    CDirPal& operator=(const CDirPal&) = delete;

    bool Create(IDirectDraw2* ddraw, const PALETTEENTRY* entries, DWORD caps);
    // By the file name's extension (case ignored): BMP, PCX or PAL; any other
    // name is a resource of type "PALETTE".
    bool LoadFile(IDirectDraw2* ddraw, const char* path, DWORD caps);
    // The first kRgbSize bytes of triples; false when size is below that.
    bool CreateFromRgb(IDirectDraw2* ddraw, const BYTE* rgb, size_t size, DWORD caps);
    // The last kRgbSize bytes of the data (a PCX file's palette).
    bool CreateFromDataEnd(IDirectDraw2* ddraw, const BYTE* data, size_t size, DWORD caps);
    void Release();

    // Entries start .. start + count - 1, shown from the next vertical blank.
    HRESULT SetEntries(int start, int count, const PALETTEENTRY* entries);
    // Takes the reserved colours of the system palette into the same places.
    bool MergeSystemColors();

    const PALETTEENTRY* GetEntries() const { return m_entries; }
    IDirectDrawPalette* GetPalette() const { return m_pPalette; }
    bool IsValid() const { return m_pPalette != nullptr; }

    // The manager's list position, for removal in constant time.
    std::list<CDirPal*>::iterator m_listPosition;

private:
    IDirectDrawPalette* m_pPalette = nullptr;
    PALETTEENTRY m_entries[kEntries] = {};
};
