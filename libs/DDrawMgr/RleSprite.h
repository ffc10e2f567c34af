// A compressed PID image kept as runs of opaque pixels and transparent gaps
// and drawn straight into a locked surface: clipped to a source rectangle,
// optionally mirrored, as a plain copy or through one of the lookup effects.
// Loading checks every run against the data and the width, so drawing never
// reads outside them. Depends on the surfaces (DirSurf.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Types.h"

class CDirSurf;
struct SRowWalk;

// Draw modes.
enum ERleMode {
    RLE_MODE_PLAIN = 1,            // the run's pixel
    RLE_MODE_TABLE_SRC_DST = 2,    // 8 to 8: table[src + dst * 256]
    RLE_MODE_TABLE_LEVEL_DST = 3,  // 8 to 8: table[level + dst * 256]
    RLE_MODE_TABLE_SRC_LEVEL = 4,  // 8 to 8: table[src * 256 + level]
    RLE_MODE_LEVEL = 5,            // the level as the pixel value
    RLE_MODE_TABLE_FADE = 6,       // 8 to 8: between the table's ranks of dst and src by level
    RLE_MODE_SHADE16 = 7,          // 8 to 16: words[shade[dst] + (src >> 4) * 4096]
    RLE_MODE_BLEND16 = 8,          // 16 to 16: src blended with dst at level >> 3
    RLE_MODE_NONE = 9,             // draws nothing
    RLE_MODE_TABLE16 = 10,         // 8 to 16: words[src]
    RLE_MODE_TABLE16_BLEND = 11,   // 8 to 16: words[src] blended with dst at level >> 3
};

// The lookup table of an effect mode: bytes for the 8-bit modes, words for
// the 16-bit ones. A mode whose table is missing or too short draws plain.
struct SRleTable {
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> words;
};

class CRleSprite {
public:
    static constexpr int kDefaultLevel = 128;

    // Pixel sizes by display depth: at 16 and 32 bits the runs are turned
    // into display pixels through the image's palette, unless the PID keeps
    // its indices (flags 0x40 and 0x200); at 8 bits they stay indices. Other
    // depths, a header or run that does not fit the data, and a conversion
    // without a palette are refused.
    bool LoadFromPid(const BYTE* data, size_t size, int displayDepth);
    // A zero table clears the table of the modes that use one and keeps it
    // for the others.
    void SetMode(int mode, const SRleTable* table);
    void SetLevel(int level) { m_nLevel = level & 0xFF; }
    // The shade lookup of mode 7 (65536 words below 4096), shared by every sprite.
    static void SetShadeLookup(const SRleTable* shade);

    // Rectangles are inclusive; the source must lie inside the sprite and the
    // destination, of the same size, inside the surface. False when nothing
    // was drawn.
    bool Draw(const RECT& dest, CDirSurf* surface, const RECT& source, bool mirrorX, bool mirrorY);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetMode() const { return m_nMode; }
    int GetLevel() const { return m_nLevel; }
    int GetTransparentIndex() const { return m_nTransparentIndex; }
    int GetSourcePixelSize() const { return m_nSourceSize; }

private:
    void Clear();
    bool IndexRows(size_t runBytes);
    void ConvertRuns(const BYTE* palette, int depth);
    // The mode that runs: the plain one when the chosen mode's table is missing.
    int EffectiveMode() const;
    bool WalkMode(int mode, const SRowWalk& walk, int targetSize) const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<BYTE> m_runs;
    std::vector<uint32_t> m_rowStart;  // offset of each row's first run
    int m_nMode = RLE_MODE_PLAIN;
    int m_nLevel = kDefaultLevel;
    const SRleTable* m_pTable = nullptr;
    int m_nTransparentIndex = -1;
    int m_nSourceSize = 1;
    // Display pixels of the palette, for indices drawn plain onto a deeper surface.
    std::vector<uint32_t> m_indexPixels;
};
