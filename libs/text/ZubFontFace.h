// One FreeType face of the text renderer: its gamma table, glyph rendering
// with a cache keyed by glyph, size and hinting, the placing of one line's
// glyphs (character look-ups and kerning cached too), and the measuring and
// drawing of a placed line into a CTextTarget. Depends on FreeType.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/text/TextTarget.h"
#include "platform/win32/Win32Types.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// An 8-bit coverage bitmap of one glyph, placed relative to the pen on the
// baseline: its top-left pixel is at (pen x + m_nLeft, baseline - m_nTop).
struct CGlyphBitmap {
    int m_nLeft = 0, m_nTop = 0;
    int m_nWidth = 0, m_nRows = 0, m_nPitch = 0;
    std::vector<BYTE> m_Bits;
};

// A glyph as the face keeps it.
struct CCachedGlyph {
    unsigned m_nIndex = 0;
    bool m_bOutline = false;
    long m_nAdvance = 0;  // 26.6
    CGlyphBitmap m_Bitmap;
    std::vector<BYTE> m_FullAlpha;  // each coverage through the gamma table at full opacity
};

// One glyph of a placed line, with its pen's x in pixels from the line's
// start and the character it stands for.
struct CPlacedGlyph {
    const CCachedGlyph* m_pGlyph = nullptr;
    int m_nPenX = 0;
    size_t m_nChar = 0;
};

// A line's glyphs, placed once, then measured and drawn as often as needed.
// Valid until the face's size is set again.
struct CPlacedLine {
    std::vector<CPlacedGlyph> m_Glyphs;
    std::deque<CCachedGlyph> m_Uncached;  // the glyphs themselves while the cache is off
};

// What one line occupies, relative to its pen start on the baseline (y down).
struct CLineExtent {
    bool m_bInk = false;       // any glyph pixel at all
    int m_nInkLeft = 0, m_nInkRight = 0;
    int m_nInkTop = 0, m_nInkBottom = 0;
};

// How one line is drawn.
struct CLinePaint {
    COLORREF m_Colour = 0;
    int m_nOpacity = 255;
    bool m_bAntiAlias = true;
    bool m_bClip = false;
    RECT m_Clip{};
    // Glyphs whose bottom (or top) is one pixel off the line's most common
    // one are moved onto it, so that hinting-free text sits on one line.
    bool m_bSnapBottom = false;
    bool m_bSnapTop = false;
};

class CZubFontFace {
public:
    static constexpr int kDefaultGamma = 3000;

    CZubFontFace() = default;
    ~CZubFontFace();
    CZubFontFace(const CZubFontFace&) = delete;
    CZubFontFace& operator=(const CZubFontFace&) = delete;

    // Opens a face from a file or from bytes that the caller keeps alive for
    // the face's life. nGamma is gamma x 1000; 0 or below is refused, large
    // values are held to what the table can express.
    bool OpenFile(FT_Library lib, const std::string& sPath, int nIndex, int nGamma);
    bool OpenMemory(FT_Library lib, const BYTE* pData, size_t nSize, int nIndex, int nGamma);

    bool IsLoaded() const { return m_bLoaded; }
    FT_Face GetFace() const { return m_Face; }
    std::string GetFamilyName() const;
    const BYTE* GetGammaTable() const { return m_Gamma; }

    // Sizes in 1/64 pixel; a width of 0 means the height. Above 1024
    // pixels a size is refused.
    bool SetSize(int nWidth, int nHeight);
    int GetAscender() const;    // pixels above the baseline
    int GetDescender() const;   // pixels below the baseline, negative
    int GetLineHeight() const;  // (ascender - descender) in pixels
    int GetDefaultSpacing() const;
    int GetBBoxMinX() const;    // the face's bounding-box minimum at the current size, pixels
    // Whether the face has a glyph of its own for the character.
    bool HasGlyph(char32_t cp) { return m_bLoaded && GetCharIndex(cp) != 0; }

    // Line work at the current size. bHinting loads glyphs hinted; control
    // characters take no place.
    void PlaceLine(const char32_t* pText, size_t nCount, bool bHinting, int nSpacingAdj, CPlacedLine& out);
    // The ink of the glyphs that stand for the first nChars characters.
    static CLineExtent MeasurePlaced(const CPlacedLine& line, size_t nChars = SIZE_MAX);
    static int PlacedWidth(const CPlacedLine& line, size_t nChars = SIZE_MAX);
    int MeasureWidth(const char32_t* pText, size_t nCount, bool bHinting, int nSpacingAdj);
    void DrawPlaced(CTextTarget& target, const CPlacedLine& line, int x, int baseline, const CLinePaint& paint) const;

    // One glyph at a size, into a new bitmap (hinted with flag 4); false
    // unless the glyph is an outline.
    bool RenderGlyph(char32_t cp, int nWidth, int nHeight, int nFlags, CGlyphBitmap& out);

    // The cache can be turned off (every glyph is rendered anew each time).
    void SetCacheEnabled(bool bEnabled);
    size_t GetCachedGlyphCount() const { return m_Cache.size(); }

private:
    bool Finish(int nGamma);
    void Close();
    void ClearCache();
    unsigned GetCharIndex(char32_t cp);
    long GetKerning(unsigned nLeft, unsigned nRight);
    const CCachedGlyph* GetGlyph(unsigned nIndex, bool bHinting);
    bool LoadGlyph(unsigned nIndex, bool bHinting, CCachedGlyph& out);

    bool m_bLoaded = false;
    FT_Face m_Face = nullptr;
    double m_dGamma = 3.0;
    BYTE m_Gamma[256]{};
    int m_nSizeW = -1, m_nSizeH = -1;
    bool m_bCacheEnabled = true;
    std::unordered_map<uint64_t, CCachedGlyph> m_Cache;
    size_t m_nCacheBytes = 0;
    CCachedGlyph m_Scratch;
    // The glyph index plus one of each of the first 256 code points, once
    // looked up (0: not yet).
    std::array<unsigned, 256> m_LatinIndex{};
    // Kerning of glyph pairs (26.6) for each size, and the current size's.
    std::unordered_map<uint64_t, std::unordered_map<uint64_t, long>> m_KerningBySize;
    std::unordered_map<uint64_t, long>* m_pKerning = nullptr;
};
