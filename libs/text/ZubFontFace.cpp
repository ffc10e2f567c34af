// One FreeType face with its glyph cache (see ZubFontFace.h).
#include "libs/text/ZubFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {
// Opens one scalable FreeType face, turns its glyphs into 8-bit coverage bitmaps, and places,
// measures and draws lines of text with them. A caller opens the face, sets a size, places a line
// and then measures or draws that placed line as often as needed. Placed lines point at glyphs in
// the cache, so they hold only until the cache is cleared, the face is closed or another font is
// opened. With the cache off, each placed line carries its own glyph copies.
constexpr int kMaxSize = 1024 * 64;  // 1/64 pixel: glyphs above 1024 pixels are refused
constexpr size_t kMaxCacheBytes = 32u << 20;  // the cache starts afresh beyond this
}

CZubFontFace::~CZubFontFace() { Close(); }

// Leaves no current kerning table, so PlaceLine yields empty lines until SetSize picks one again.
void CZubFontFace::ClearCache()
{
    m_Cache.clear();
    m_nCacheBytes = 0;
    m_KerningBySize.clear();
    m_pKerning = nullptr;
}

void CZubFontFace::Close()
{
    ClearCache();
    // Glyph indices belong to one face; 0 marks a character not yet looked up.
    m_LatinIndex.fill(0);
    // FreeType needs its library for this, so the library must not be shut down before the face is
    // closed.
    if (m_Face) FT_Done_Face(m_Face);
    m_Face = nullptr;
    m_bLoaded = false;
    m_nSizeW = m_nSizeH = -1;
}

bool CZubFontFace::OpenFile(FT_Library lib, const std::string& sPath, int nIndex, int nGamma)
{
    Close();
    if (!lib || nGamma <= 0 || FT_New_Face(lib, sPath.c_str(), nIndex, &m_Face) != 0) {
        // Keeps a later Close from releasing a face that was never made.
        m_Face = nullptr;
        return false;
    }
    return Finish(nGamma);
}

// FreeType reads from pData for as long as the face is open and makes no copy, so the buffer must
// stay alive until Close.
bool CZubFontFace::OpenMemory(FT_Library lib, const BYTE* pData, size_t nSize, int nIndex, int nGamma)
{
    Close();
    if (!lib || !pData || nSize < 1 || nGamma <= 0 ||
        FT_New_Memory_Face(lib, pData, static_cast<FT_Long>(nSize), nIndex, &m_Face) != 0) {
        m_Face = nullptr;
        return false;
    }
    return Finish(nGamma);
}

// Refuses faces that hold only fixed-size bitmaps, then builds the gamma table. nGamma is in
// thousandths: 2000 means an exponent of 1/2, which lifts a coverage of 64 to 127. Entries 0 and
// 255 stay as they are.
bool CZubFontFace::Finish(int nGamma)
{
    if (!FT_IS_SCALABLE(m_Face)) {
        Close();
        return false;
    }
    m_dGamma = nGamma * 0.001;
    for (int i = 0; i < 256; ++i)
        m_Gamma[i] = static_cast<BYTE>(std::clamp(static_cast<int>(255.0 * std::pow(i / 255.0, 1.0 / m_dGamma)), 0, 255));
    m_bLoaded = true;
    return true;
}

std::string CZubFontFace::GetFamilyName() const
{
    if (!m_Face || !m_Face->family_name) return std::string();
    std::string s = m_Face->family_name;
    if (m_Face->style_name && *m_Face->style_name) s += std::string(" ") + m_Face->style_name;
    return s;
}

// Sizes are in 1/64 pixel, so 1024 means 16 pixels. Must succeed before a line is placed. It may
// empty the cache, so lines placed earlier must not be used after it.
bool CZubFontFace::SetSize(int nWidth, int nHeight)
{
    if (!m_bLoaded) return false;
    // Settled before the cache keys are made, so that 0 by 768 and 768 by 768 share their glyphs.
    if (nWidth == 0) nWidth = nHeight;
    if (nWidth < 1 || nHeight < 1 || nWidth > kMaxSize || nHeight > kMaxSize) return false;
    // The cache starts afresh only here, between texts, so that the glyphs
    // of a placed line stay where they are while it is measured and drawn.
    if (m_nCacheBytes > kMaxCacheBytes) ClearCache();
    // After ClearCache the size may be unchanged while the kerning table is gone; the last test
    // sends that case on to fetch a new one.
    if (nWidth == m_nSizeW && nHeight == m_nSizeH && m_pKerning) return true;
    // At 72 dots per inch a point is a pixel, so FreeType's 1/64 points are 1/64 pixels.
    if (FT_Set_Char_Size(m_Face, nWidth, nHeight, 72, 72) != 0) return false;
    m_nSizeW = nWidth;
    m_nSizeH = nHeight;
    // Kerning distances scale with the size, so each width and height pair has its own table.
    m_pKerning = &m_KerningBySize[(static_cast<uint64_t>(nWidth) << 32) | static_cast<uint64_t>(nHeight)];
    return true;
}

int CZubFontFace::GetAscender() const { return m_bLoaded && m_Face->size ? static_cast<int>(m_Face->size->metrics.ascender / 64) : 0; }
// Negative for a font that reaches below the baseline; the division cuts towards zero, so -250
// gives -3.
int CZubFontFace::GetDescender() const { return m_bLoaded && m_Face->size ? static_cast<int>(m_Face->size->metrics.descender / 64) : 0; }

int CZubFontFace::GetLineHeight() const
{
    if (!m_bLoaded || !m_Face->size) return 0;
    // Divided once, after the subtraction, so it can exceed the difference of the two rounded
    // heights: 100 and -40 give 140 / 64 = 2, not 1 - 0.
    return static_cast<int>((m_Face->size->metrics.ascender - m_Face->size->metrics.descender) / 64);
}

int CZubFontFace::GetDefaultSpacing() const
{
    if (!m_bLoaded || !m_Face->size) return 0;
    // A tenth more than the font's own line height: 1280 (20 pixels) becomes 1408, which is 22
    // pixels.
    return static_cast<int>(m_Face->size->metrics.height * 11 / 10 / 64);
}

int CZubFontFace::GetBBoxMinX() const
{
    if (!m_bLoaded || !m_Face->size) return 0;
    // The shift rounds down where a division would cut towards zero, so a small overhang of -10/64
    // counts as a whole pixel to the left.
    return static_cast<int>(FT_MulFix(m_Face->bbox.xMin, m_Face->size->metrics.x_scale) >> 6);
}

// Switching the cache off frees its glyphs, so lines placed from it must be placed again. The
// kerning tables stay in use either way.
void CZubFontFace::SetCacheEnabled(bool bEnabled)
{
    m_bCacheEnabled = bEnabled;
    if (!bEnabled) {
        m_Cache.clear();
        m_nCacheBytes = 0;
    }
}

// Fills out with the advance, the coverage bitmap and its ready-made blend weights at the current
// size. A glyph that is not an outline, or cannot be rendered, still succeeds with an empty
// bitmap, so it takes up its advance but shows no ink.
bool CZubFontFace::LoadGlyph(unsigned nIndex, bool bHinting, CCachedGlyph& out)
{
    out = CCachedGlyph{};
    out.m_nIndex = nIndex;
    if (FT_Load_Glyph(m_Face, nIndex, bHinting ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING) != 0) return false;
    out.m_nAdvance = m_Face->glyph->advance.x;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_Face->glyph, &glyph) != 0) return false;
    out.m_bOutline = glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    // The last argument makes FreeType free the outline once the bitmap has replaced it, so the
    // single FT_Done_Glyph below covers both cases.
    if (out.m_bOutline && FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0 &&
        glyph->format == FT_GLYPH_FORMAT_BITMAP) {
        const auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bg->bitmap;
        CGlyphBitmap& b = out.m_Bitmap;
        b.m_nLeft = bg->left;
        b.m_nTop = bg->top;
        b.m_nWidth = static_cast<int>(bm.width);
        b.m_nRows = static_cast<int>(bm.rows);
        b.m_nPitch = b.m_nWidth;
        b.m_Bits.resize(static_cast<size_t>(b.m_nWidth) * b.m_nRows);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (int y = 0; y < b.m_nRows; ++y) {
                // Stores rows top-down and without padding whatever the source's order: with three
                // rows and a negative pitch, row 0 is copied from source row 2.
                const int srcRow = bm.pitch >= 0 ? y : b.m_nRows - 1 - y;
                std::memcpy(&b.m_Bits[static_cast<size_t>(y) * b.m_nWidth],
                            bm.buffer + static_cast<ptrdiff_t>(srcRow) * std::abs(bm.pitch), static_cast<size_t>(b.m_nWidth));
            }
        } else {
            b = CGlyphBitmap{};
        }
        out.m_FullAlpha.resize(b.m_Bits.size());
        // The same formula as in DrawPlaced with an opacity of 255; the two must stay alike, or
        // text would change in look between its two drawing paths.
        for (size_t i = 0; i < b.m_Bits.size(); ++i)
            out.m_FullAlpha[i] = b.m_Bits[i] == 0 ? 0 : m_Gamma[(b.m_Bits[i] * 255) >> 8];
    }
    FT_Done_Glyph(glyph);
    return true;
}

// With the cache off the result lives in m_Scratch and is overwritten by the next call. Null means
// the glyph could not be loaded; that is not remembered, so the next call tries again.
const CCachedGlyph* CZubFontFace::GetGlyph(unsigned nIndex, bool bHinting)
{
    if (!m_bCacheEnabled) return LoadGlyph(nIndex, bHinting, m_Scratch) ? &m_Scratch : nullptr;
    // Height takes bits 0 to 19, width 20 to 39, hinting bit 40 and the glyph index the bits from
    // 41. The largest size, 65536, needs 17 bits and so fits its field.
    const uint64_t key = (static_cast<uint64_t>(nIndex & 0x3FFFFF) << 41) | (static_cast<uint64_t>(bHinting) << 40) |
                         (static_cast<uint64_t>(m_nSizeW) << 20) | static_cast<uint64_t>(m_nSizeH);
    auto it = m_Cache.find(key);
    if (it != m_Cache.end()) return &it->second;
    CCachedGlyph g;
    if (!LoadGlyph(nIndex, bHinting, g)) return nullptr;
    // Twice the bitmap, because the blend weights take as many bytes as the coverage.
    m_nCacheBytes += 2 * g.m_Bitmap.m_Bits.size() + sizeof(CCachedGlyph);
    return &m_Cache.emplace(key, std::move(g)).first->second;
}

unsigned CZubFontFace::GetCharIndex(char32_t cp)
{
    if (cp >= m_LatinIndex.size()) return FT_Get_Char_Index(m_Face, cp);
    unsigned& known = m_LatinIndex[cp];
    // Stored plus one, so that index 0, FreeType's answer for a character the font lacks, is
    // remembered too and not mistaken for an unknown entry.
    if (known == 0) known = FT_Get_Char_Index(m_Face, cp) + 1;
    return known - 1;
}

// Needs the table chosen by SetSize, which PlaceLine checks. Pairs without kerning are stored as
// 0, so FreeType is asked once per pair and size.
long CZubFontFace::GetKerning(unsigned nLeft, unsigned nRight)
{
    const uint64_t pair = (static_cast<uint64_t>(nLeft) << 32) | nRight;
    auto known = m_pKerning->find(pair);
    if (known != m_pKerning->end()) return known->second;
    FT_Vector delta;
    const long x = FT_Get_Kerning(m_Face, nLeft, nRight, FT_KERNING_DEFAULT, &delta) == 0 ? delta.x : 0;
    m_pKerning->emplace(pair, x);
    return x;
}

// The pen keeps its 1/64 fractions and only each glyph's position is rounded, so errors do not add
// up. With advances of 666 the glyphs start at pixels 0, 10 and 21; rounding each advance would
// put the third at 20.
void CZubFontFace::PlaceLine(const char32_t* pText, size_t nCount, bool bHinting, int nSpacingAdj, CPlacedLine& out)
{
    out.m_Glyphs.clear();
    out.m_Uncached.clear();
    if (!m_bLoaded || m_nSizeH < 0 || !m_pKerning) return;
    const bool bKerning = FT_HAS_KERNING(m_Face);
    long pen = 0;  // 26.6
    unsigned prev = 0;
    for (size_t i = 0; i < nCount; ++i) {
        // Control characters, tabs among them, take no room, and the letters on either side are
        // still kerned as neighbours.
        if (pText[i] < 32) continue;
        const unsigned index = GetCharIndex(pText[i]);
        if (bKerning && prev && index) pen += GetKerning(prev, index);
        prev = index;
        const CCachedGlyph* g = GetGlyph(index, bHinting);
        if (!g) continue;
        // GetGlyph's scratch glyph is reused for the next character, so the line keeps a copy,
        // whose address must not change as more are added.
        if (!m_bCacheEnabled) g = &out.m_Uncached.emplace_back(*g);
        // Records the position in the text, counting skipped characters, so that the line can be
        // measured up to any character.
        out.m_Glyphs.push_back(CPlacedGlyph{g, static_cast<int>((pen + 32) >> 6), i});
        pen += g->m_nAdvance + nSpacingAdj;
    }
}

// Gives the ink's bounds relative to the pen start and baseline, with y growing downwards and
// right and bottom just past the ink. A glyph with a top of 12 and 15 rows spans -12 to 3. Glyphs
// without ink are passed over, so blanks at either end add nothing.
CLineExtent CZubFontFace::MeasurePlaced(const CPlacedLine& line, size_t nChars)
{
    CLineExtent e;
    for (const CPlacedGlyph& placed : line.m_Glyphs) {
        // Glyphs are stored in text order, so the rest lie past the limit too.
        if (placed.m_nChar >= nChars) break;
        const CGlyphBitmap& b = placed.m_pGlyph->m_Bitmap;
        if (b.m_nWidth < 1 || b.m_nRows < 1) continue;
        const int left = placed.m_nPenX + b.m_nLeft, right = left + b.m_nWidth;
        const int top = -b.m_nTop, bottom = top + b.m_nRows;
        if (!e.m_bInk) {
            e = CLineExtent{true, left, right, top, bottom};
            continue;
        }
        e.m_nInkLeft = std::min(e.m_nInkLeft, left);
        e.m_nInkRight = std::max(e.m_nInkRight, right);
        e.m_nInkTop = std::min(e.m_nInkTop, top);
        e.m_nInkBottom = std::max(e.m_nInkBottom, bottom);
    }
    return e;
}

int CZubFontFace::PlacedWidth(const CPlacedLine& line, size_t nChars)
{
    const CLineExtent e = MeasurePlaced(line, nChars);
    return e.m_bInk ? e.m_nInkRight - e.m_nInkLeft : 0;
}

int CZubFontFace::MeasureWidth(const char32_t* pText, size_t nCount, bool bHinting, int nSpacingAdj)
{
    CPlacedLine line;
    PlaceLine(pText, nCount, bHinting, nSpacingAdj, line);
    return PlacedWidth(line);
}

// Draws with the line's pen start at x, cut to the target and to the clip rectangle. Each glyph
// becomes rows of blend weights made from coverage, opacity and gamma, which the target mixes in.
void CZubFontFace::DrawPlaced(CTextTarget& target, const CPlacedLine& line, int x, int baseline,
                              const CLinePaint& paint) const
{
    const int opacity = std::clamp(paint.m_nOpacity, 0, 255);
    if (opacity == 0) return;
    int x0 = 0, y0 = 0, x1 = target.GetWidth(), y1 = target.GetHeight();
    if (paint.m_bClip) {
        // The clip rectangle is inclusive; x1 and y1 are the first column and row past it.
        x0 = std::max<int>(x0, paint.m_Clip.left);
        y0 = std::max<int>(y0, paint.m_Clip.top);
        // Widened to 64 bits because a right edge of INT_MAX plus one would overflow an int.
        x1 = static_cast<int>(std::min<int64_t>(x1, int64_t{paint.m_Clip.right} + 1));
        y1 = static_cast<int>(std::min<int64_t>(y1, int64_t{paint.m_Clip.bottom} + 1));
    }
    // The line's most common glyph edge (relative to the baseline) to snap to.
    const bool bSnap = paint.m_bSnapBottom || paint.m_bSnapTop;
    int snapEdge = 0;
    if (bSnap) {
        std::map<int, int> counts;
        for (const CPlacedGlyph& placed : line.m_Glyphs) {
            const CGlyphBitmap& b = placed.m_pGlyph->m_Bitmap;
            if (b.m_nRows > 0) ++counts[paint.m_bSnapBottom ? b.m_nRows - b.m_nTop : -b.m_nTop];
        }
        int best = 0;
        // Edges come in ascending order and only a higher count wins, so a tie goes to the
        // smallest edge.
        for (const auto& [edge, n] : counts)
            if (n > best) best = n, snapEdge = edge;
    }
    // At full opacity the glyph's own blend weights serve as they are.
    const bool bFullAlpha = paint.m_bAntiAlias && opacity == 255;
    std::vector<BYTE> alphas;  // one glyph row's blend weights otherwise
    for (const CPlacedGlyph& placed : line.m_Glyphs) {
        const CCachedGlyph& g = *placed.m_pGlyph;
        const int penX = placed.m_nPenX;
        const CGlyphBitmap& b = g.m_Bitmap;
        int shift = 0;
        if (bSnap && b.m_nRows > 0) {
            const int d = snapEdge - (paint.m_bSnapBottom ? b.m_nRows - b.m_nTop : -b.m_nTop);
            // Only glyphs one pixel off are moved. With most bottoms at 0, one at 1 moves up a
            // pixel, while a descender at 4 stays put.
            if (d == 1 || d == -1) shift = d;
        }
        const int left = x + penX + b.m_nLeft, top = baseline - b.m_nTop + shift;
        // Columns and rows are cut in glyph coordinates, as BlendRow requires every pixel to lie
        // inside the target: a glyph starting at -3 begins with its column 3.
        const int colStart = std::max(0, x0 - left), colEnd = std::min(b.m_nWidth, x1 - left);
        const int rowStart = std::max(0, y0 - top), rowEnd = std::min(b.m_nRows, y1 - top);
        if (colEnd <= colStart) continue;
        alphas.resize(static_cast<size_t>(colEnd - colStart));
        for (int row = rowStart; row < rowEnd; ++row) {
            const size_t rowAt = static_cast<size_t>(row) * b.m_nPitch;
            if (bFullAlpha) {
                target.BlendRow(left + colStart, top + row, &g.m_FullAlpha[rowAt + colStart], colEnd - colStart,
                                paint.m_Colour);
                continue;
            }
            const BYTE* src = &b.m_Bits[rowAt];
            for (int col = colStart; col < colEnd; ++col) {
                int c = src[col];
                // Without anti-aliasing a pixel is either dropped or taken as fully covered; the
                // next line then applies opacity and gamma to it.
                if (c != 0 && !paint.m_bAntiAlias) c = m_Gamma[(c * opacity) >> 8] < 128 ? 0 : 255;
                alphas[static_cast<size_t>(col - colStart)] = c == 0 ? 0 : m_Gamma[(c * opacity) >> 8];
            }
            target.BlendRow(left + colStart, top + row, alphas.data(), colEnd - colStart, paint.m_Colour);
        }
    }
}

// Hands out a copy of one character's coverage, before gamma, and leaves the face at the size
// asked for. The value 4 in nFlags turns hinting on. On failure out is empty.
bool CZubFontFace::RenderGlyph(char32_t cp, int nWidth, int nHeight, int nFlags, CGlyphBitmap& out)
{
    out = CGlyphBitmap{};
    if (!SetSize(nWidth, nHeight)) return false;
    const CCachedGlyph* g = GetGlyph(GetCharIndex(cp), (nFlags & 4) != 0);
    if (!g || !g->m_bOutline) return false;
    out = g->m_Bitmap;
    return true;
}
