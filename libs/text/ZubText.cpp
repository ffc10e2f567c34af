// The text renderer's fonts and drawing (see ZubText.h).
#include "libs/text/ZubText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <strings.h>

#include "libs/core/LogFile.h"
#include "libs/rez/RezFileReader.h"
#include "libs/text/InfoTextRecords.h"
#include "libs/text/SurfaceTextTarget.h"
#include "libs/text/ImageTextTarget.h"
#include "libs/text/Utf8.h"

// Loads fonts through FreeType and draws or measures UTF-8 text with them. Fonts named in the info
// records come in through LoadFont, which picks the fonts folder or the archive reader, and end up
// in AddFont, which owns them until Term. The image, surface and text-id calls all funnel into
// DrawText, which finds the font, sets its size, lays out the lines and paints each one into a
// target. The FreeType library handle is shared by the whole file and opened on the first font
// load.
CZubText g_ZubText;

namespace {
FT_Library g_FreeType = nullptr;

}  // namespace

bool CZubText::InitFreeType()
{
    // Repeated calls are harmless, which lets both font loaders call this first, so no explicit
    // start-up step is needed.
    if (g_FreeType) return true;
    return FT_Init_FreeType(&g_FreeType) == 0;
}

// FT_Done_FreeType also destroys the faces still open on the library, so the fonts must be
// released with Term before this is called. A later font load opens the library again.
void CZubText::DoneFreeType()
{
    if (g_FreeType) FT_Done_FreeType(g_FreeType);
    g_FreeType = nullptr;
}

// The records pointer is kept, not copied, so the records must outlive this object or the next
// Term. A font that fails to load does not fail Init; the result is false only for a second Init
// without a Term.
bool CZubText::Init(const ITextRecords* pRecords, FileReader reader, const std::string& sFontFolder, bool bLoadFonts)
{
    if (m_bInitialized) return false;
    m_pRecords = pRecords;
    m_Reader = std::move(reader);
    SetFontFolder(sFontFolder);
    if (bLoadFonts) {
        // The default fonts go first because the second pass sets a default font only when none
        // has been set yet.
        LoadFontsFromInfoFile(true);
        LoadFontsFromInfoFile(false);
    }
    m_bInitialized = true;
    return true;
}

bool CZubText::Init(const CZubInfo* pInfo, CRezFileReader* pReader, const std::string& sFontFolder, bool bLoadFonts)
{
    // Checked here as well as in the other Init, because replacing m_pOwnedRecords on a running
    // object would leave m_pRecords pointing at destroyed records.
    if (m_bInitialized) return false;
    m_pOwnedRecords = pInfo ? std::make_unique<CInfoTextRecords>(pInfo) : nullptr;
    FileReader reader;
    // The lambda holds the bare reader pointer, so the archive reader must live until Term.
    // Without one the function stays empty, and LoadFont then turns to the fonts folder for every
    // font.
    if (pReader)
        reader = [pReader](const char* name, std::vector<BYTE>& out) { return pReader->ReadFile(name, &out); };
    return Init(m_pOwnedRecords.get(), std::move(reader), sFontFolder, bLoadFonts);
}

// Destroys every font, so pointers returned by LoadFont or FindFont are dead afterwards. The
// FreeType library stays open, and Init may be called again.
void CZubText::Term()
{
    m_pOwnedRecords.reset();
    m_Fonts.clear();
    m_pDefaultFont = nullptr;
    m_sFontFolder.clear();
    m_pRecords = nullptr;
    m_Reader = nullptr;
    m_bInitialized = false;
}

bool CZubText::LoadFontsFromInfoFile(bool bDefaultFonts)
{
    LogPrintf("CZubText::LoadFontsFromInfoFile bLoadDefaultFonts = %i\n", bDefaultFonts ? 1 : 0);
    if (!m_pRecords) return true;
    const char* kFont = "font";
    const int nCount = m_pRecords->CountRecords(kFont);
    // A negative count is the only failure reported; having no records object, or records whose
    // fonts do not load, still returns true.
    if (nCount < 0) return false;
    for (int i = 0; i < nCount; ++i) {
        if (m_pRecords->GetBool(kFont, i, "default", false) != bDefaultFonts) continue;
        const char* file = m_pRecords->GetString(kFont, i, "file", nullptr);
        if (!file) continue;
        const std::string name = m_pRecords->GetString(kFont, i, "name", "");
        LogPrintf("CZubText::LoadFontsFromInfoFile attempting to load font file %s\n", name.c_str());
        const bool bWrap = m_pRecords->GetBool(kFont, i, "wrap_on_chars", false);
        CZubFont* font = LoadFont(file, name, m_pRecords->GetBool(kFont, i, "system", false),
                                  m_pRecords->GetInt(kFont, i, "index", 0), bWrap,
                                  m_pRecords->GetInt(kFont, i, "gamma", CZubFontFace::kDefaultGamma));
        if (!font) {
            LogPrintf("failed to load font %s\n", file);
            const char* altFile = m_pRecords->GetString(kFont, i, "altfile", nullptr);
            // Only non-default fonts have an alternate. It takes the original name when "altname"
            // is missing, so styles asking for that name still find a font, and it uses face 0 and
            // the default gamma instead of the record's values.
            if (!bDefaultFonts && altFile) {
                font = LoadFont(altFile, m_pRecords->GetString(kFont, i, "altname", name.c_str()),
                                m_pRecords->GetBool(kFont, i, "altsystem", false), 0, bWrap, CZubFontFace::kDefaultGamma);
                if (font && m_pDefaultFont) LogPrintf("failed to alternate font %s\n", altFile);
            }
        }
        // In the default pass each loaded font replaces the previous one, so with default fonts A
        // and B the last, B, stays. In the other pass the first font loaded fills the place only
        // if it is still empty.
        if (font && (bDefaultFonts || !m_pDefaultFont)) m_pDefaultFont = font;
    }
    return true;
}

CZubFont* CZubText::LoadFont(const std::string& sFile, const std::string& sName, bool bSystem, int nIndex,
                             bool bWrapOnChars, int nGamma)
{
    if (bSystem || !m_Reader) {
        // A system font needs a folder to be set; without this check its path would be opened
        // relative to the current directory.
        if (bSystem && m_sFontFolder.empty()) return nullptr;
        return LoadFontFromFile(sFile, sName, nIndex, bWrapOnChars, nGamma);
    }
    std::string sRelative;
    std::vector<BYTE> bytes;
    // The reader gets the normalised path with '/' separators, not the name as written in the
    // record.
    if (!MakeSafeRelativePath(sFile, sRelative) || !m_Reader(sRelative.c_str(), bytes) || bytes.empty()) return nullptr;
    return LoadFontFromMemory(std::move(bytes), sName, nIndex, bWrapOnChars, nGamma);
}

void CZubText::SetFontFolder(const std::string& sFolder)
{
    m_sFontFolder = sFolder;
    std::replace(m_sFontFolder.begin(), m_sFontFolder.end(), '\\', '/');
    if (!m_sFontFolder.empty() && m_sFontFolder.back() != '/') m_sFontFolder += '/';
}

bool CZubText::MakeSafeRelativePath(const std::string& sPath, std::string& sOut)
{
    sOut = sPath;
    std::replace(sOut.begin(), sOut.end(), '\\', '/');
    // Refusing ':' anywhere rules out drive letters such as "C:font.ttf", which have no leading
    // slash. sOut has already been overwritten when this fails.
    if (sOut.empty() || sOut.front() == '/' || sOut.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= sOut.size()) {
        // Walks the parts between slashes; the last part ends at the string's size. "a/../b" is
        // refused at its second part, while "a..b" passes because only a whole part equal to ".."
        // counts.
        const size_t end = std::min(sOut.find('/', start), sOut.size());
        if (sOut.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The face must already be open, since its fields are read for the log. Fonts are held by pointer,
// so the returned address stays valid when m_Fonts grows.
CZubFont* CZubText::AddFont(std::unique_ptr<CZubFont> font, const std::string& sName)
{
    font->m_sName = sName.empty() ? font->m_Face.GetFamilyName() : sName;
    const FT_Face face = font->m_Face.GetFace();
    LogPrintf("Load font family = %s xMin=%i yMin=%i xMax=%i yMax=%i maxAdvance=%i\n",
              face->family_name ? face->family_name : "", static_cast<int>(face->bbox.xMin),
              static_cast<int>(face->bbox.yMin), static_cast<int>(face->bbox.xMax), static_cast<int>(face->bbox.yMax),
              static_cast<int>(face->max_advance_width));
    m_Fonts.push_back(std::move(font));
    return m_Fonts.back().get();
}

CZubFont* CZubText::LoadFontFromFile(const std::string& sPath, const std::string& sName, int nIndex,
                                     bool bWrapOnChars, int nGamma)
{
    std::string sRelative;
    if (!InitFreeType() || !MakeSafeRelativePath(sPath, sRelative)) return nullptr;
    auto font = std::make_unique<CZubFont>();
    font->m_bWrapOnChars = bWrapOnChars;
    if (!font->m_Face.OpenFile(g_FreeType, m_sFontFolder + sRelative, nIndex, nGamma)) return nullptr;
    return AddFont(std::move(font), sName);
}

CZubFont* CZubText::LoadFontFromMemory(std::vector<BYTE> bytes, const std::string& sName, int nIndex,
                                       bool bWrapOnChars, int nGamma)
{
    if (!InitFreeType() || bytes.empty()) return nullptr;
    auto font = std::make_unique<CZubFont>();
    font->m_bWrapOnChars = bWrapOnChars;
    // The bytes move into the font before the face is opened, because FreeType keeps reading from
    // that buffer for as long as the face is open.
    font->m_Bytes = std::move(bytes);
    if (!font->m_Face.OpenMemory(g_FreeType, font->m_Bytes.data(), font->m_Bytes.size(), nIndex, nGamma)) return nullptr;
    return AddFont(std::move(font), sName);
}

// Names compare without regard to case, and duplicates are not refused on loading, so the font
// loaded first wins.
CZubFont* CZubText::FindFont(const std::string& sName) const
{
    for (const auto& font : m_Fonts)
        if (strcasecmp(font->m_sName.c_str(), sName.c_str()) == 0) return font.get();
    return nullptr;
}

bool CZubText::CanDraw(const std::string& sFont, char32_t cp) const
{
    CZubFont* pFont = FindFont(sFont);
    if (!pFont) pFont = m_pDefaultFont;
    return pFont && pFont->m_Face.HasGlyph(cp);
}

// False means nothing was drawn and rc is unchanged: no text, no size, no font, text the UTF-8
// decoder refuses, or a size the face refuses. An unknown font name falls back to the default
// font.
bool CZubText::DrawText(CTextTarget* pTarget, const char* pszText, RECT& rc, const CTextStyle& style)
{
    if (!pszText || !*pszText || (style.m_nWidth == 0 && style.m_nHeight == 0)) return false;
    CZubFont* pFont = FindFont(style.m_sFont);
    if (!pFont) pFont = m_pDefaultFont;
    if (!pFont) return false;
    // The layout works on a copy, so a caller's rectangle that receives the
    // measured box is never read half-written.
    RECT in = rc;
    if (in.left > in.right) std::swap(in.left, in.right);
    if (in.top > in.bottom) std::swap(in.top, in.bottom);

    std::u32string text;
    if (!DecodeUtf8Strict(pszText, std::char_traits<char>::length(pszText), text)) return false;
    CZubFontFace& face = pFont->m_Face;
    // The size belongs to the shared face and must be set before Layout. The placed glyphs in
    // lines are valid only until the next SetSize, so they are drawn within this call and not
    // kept.
    if (!face.SetSize(style.m_nWidth, style.m_nHeight)) return false;

    // Offsets and spacings from info files are held to a few screens, so
    // that no position sum can overflow.
    constexpr int kMaxOffset = 4096;
    CTextLayoutParams params;
    params.m_dwFlags = style.m_dwFlags;
    params.m_nLineSpacing = std::clamp(style.m_nLineSpacing, -kMaxOffset, kMaxOffset);
    params.m_nShadowDx = std::clamp(style.m_nShadowDx, -kMaxOffset, kMaxOffset);
    params.m_nShadowDy = std::clamp(style.m_nShadowDy, -kMaxOffset, kMaxOffset);
    // The limit here is 64 times that of the other offsets, 262144 either way.
    params.m_nSpacingAdj = std::clamp(style.m_nSpacingAdj, -64 * kMaxOffset, 64 * kMaxOffset);
    params.m_bWrapOnChars = pFont->m_bWrapOnChars;
    std::vector<CLaidLine> lines;
    RECT box;
    CTextLayout::Layout(face, text, in, params, lines, box);

    if (style.m_dwFlags & ZTF_MEASURE) {
        rc = box;
        return true;
    }
    // Laying out without a target still counts as success, after the text, font and size have been
    // checked.
    if (!pTarget) return true;

    CLinePaint shadow, main;
    main.m_Colour = style.m_Colour;
    main.m_nOpacity = std::clamp(style.m_nOpacity, 0, 255);
    main.m_bAntiAlias = !(style.m_dwFlags & ZTF_NO_ANTIALIAS);
    main.m_bClip = (style.m_dwFlags & ZTF_CLIP) != 0;
    main.m_Clip = in;
    main.m_bSnapBottom = (style.m_dwFlags & ZTF_SNAP_BOTTOM) != 0;
    // Bottom snapping wins when both flags are set, so a line is never moved towards two edges.
    main.m_bSnapTop = !main.m_bSnapBottom && (style.m_dwFlags & ZTF_SNAP_TOP) != 0;
    // The shadow copies the clip, anti-aliasing and snapping so that its glyphs are placed just
    // like the text's; only colour and opacity differ.
    shadow = main;
    shadow.m_Colour = style.m_ShadowColour;
    shadow.m_nOpacity = std::clamp(style.m_nShadowOpacity, 0, 255);
    const bool bShadow = params.m_nShadowDx != 0 || params.m_nShadowDy != 0;
    for (const CLaidLine& line : lines) {
        // Each line's shadow goes down before its own text, so the text lies on top. With both
        // offsets 0 no shadow is drawn, whatever its opacity.
        if (bShadow)
            face.DrawPlaced(*pTarget, line.m_Glyphs, line.m_nPenX + params.m_nShadowDx,
                            line.m_nBaseline + params.m_nShadowDy, shadow);
        face.DrawPlaced(*pTarget, line.m_Glyphs, line.m_nPenX, line.m_nBaseline, main);
    }
    return true;
}

bool CZubText::DrawTextToImage(CxImage* pImage, const char* pszText, RECT& rc, const CTextStyle& style)
{
    // A null image still allows measuring, as DrawText needs no target for that.
    if (!pImage) return DrawText(nullptr, pszText, rc, style);
    CImageTextTarget target(*pImage);
    return DrawText(&target, pszText, rc, style);
}

const char* CZubText::GetTextById(const char* pszTextId) const
{
    if (!m_pRecords || !pszTextId) return nullptr;
    const int index = m_pRecords->FindRecord("text", "id", pszTextId);
    // Null covers an unknown id as well as a record without "val"; the text-id calls turn it into
    // false.
    return index < 0 ? nullptr : m_pRecords->GetString("text", index, "val", nullptr);
}

bool CZubText::DrawTextIdToImage(CxImage* pImage, const char* pszTextId, RECT& rc, const CTextStyle& style)
{
    const char* text = GetTextById(pszTextId);
    return text && DrawTextToImage(pImage, text, rc, style);
}

bool CZubText::DrawTextToSurface(CDirSurf* pSurface, const char* pszText, RECT& rc, const CTextStyle& style)
{
    if (!pSurface) return DrawText(nullptr, pszText, rc, style);
    CSurfaceTextTarget target(*pSurface);
    // A surface that could not be locked fails even a measuring call; pass a null surface to
    // measure without one.
    return target.IsLocked() && DrawText(&target, pszText, rc, style);
}

bool CZubText::DrawTextIdToSurface(CDirSurf* pSurface, const char* pszTextId, RECT& rc, const CTextStyle& style)
{
    const char* text = GetTextById(pszTextId);
    return text && DrawTextToSurface(pSurface, text, rc, style);
}
