// The one text renderer of the game: TrueType fonts named in the info file
// (from the archive or from our fonts folder) drawn through FreeType as UTF-8
// text in a rectangle, with alignment, wrap, shadow, opacity and gamma; it
// can also only measure. Depends on FreeType, the info file and the archive.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/text/TextLayout.h"
#include "libs/text/TextRecords.h"
#include "libs/text/TextTarget.h"
#include "libs/text/ZubFontFace.h"
#include "platform/win32/Win32Types.h"

class CZubFont {
public:
    std::string m_sName;
    CZubFontFace m_Face;
    std::vector<BYTE> m_Bytes;  // the font file when it came from the archive; FreeType reads it
    bool m_bWrapOnChars = false;
};

// Everything of one DrawText call but the target, the text and the rectangle.
struct CTextStyle {
    std::string m_sFont;
    int m_nWidth = 0, m_nHeight = 0;  // 1/64 pixel; width 0: the height
    COLORREF m_Colour = 0xFFFFFF;
    int m_nOpacity = 255;
    int m_nShadowDx = 0, m_nShadowDy = 0;
    COLORREF m_ShadowColour = 0;
    int m_nShadowOpacity = 127;
    int m_nLineSpacing = 0;
    DWORD m_dwFlags = 0;
    int m_nSpacingAdj = 0;
};

class CDirSurf;
class CxImage;
class CZubInfo;
class CRezFileReader;

class CZubText {
public:
    // Reads a whole item of the archive by name.
    using FileReader = std::function<bool(const char* name, std::vector<BYTE>& out)>;

    CZubText() = default;
    ~CZubText() { Term(); }
    CZubText(const CZubText&) = delete;
    CZubText& operator=(const CZubText&) = delete;

    // FreeType for the whole program.
    static bool InitFreeType();
    static void DoneFreeType();

    // Keeps the info records and the archive reader, sets the fonts folder
    // and, with bLoadFonts, loads the default fonts and then the others.
    // False when already initialised.
    bool Init(const ITextRecords* pRecords, FileReader reader, const std::string& sFontFolder, bool bLoadFonts);
    // The same over the game's info files and the archive's file reader.
    bool Init(const CZubInfo* pInfo, CRezFileReader* pReader, const std::string& sFontFolder, bool bLoadFonts);
    void Term();
    bool IsInitialized() const { return m_bInitialized; }
    const ITextRecords* GetRecords() const { return m_pRecords; }

    // The fonts of the info file's "font" records whose "default" equals
    // bDefaultFonts. False when the info file has no fonts at all.
    bool LoadFontsFromInfoFile(bool bDefaultFonts);
    // A system font comes from the fonts folder, any other from the archive
    // (from the fonts folder when there is no archive reader).
    CZubFont* LoadFont(const std::string& sFile, const std::string& sName, bool bSystem, int nIndex, bool bWrapOnChars,
                       int nGamma);

    // A font from a file: a system font is looked for in the fonts folder,
    // any other is read whole as bytes. Paths are relative: absolute paths
    // and ".." are refused. An empty name takes the face's family name.
    CZubFont* LoadFontFromFile(const std::string& sPath, const std::string& sName, int nIndex, bool bWrapOnChars,
                               int nGamma);
    CZubFont* LoadFontFromMemory(std::vector<BYTE> bytes, const std::string& sName, int nIndex, bool bWrapOnChars,
                                 int nGamma);
    CZubFont* FindFont(const std::string& sName) const;
    // Whether the font of that name (or the default font) draws the
    // character with a glyph of its own.
    bool CanDraw(const std::string& sFont, char32_t cp) const;
    CZubFont* GetDefaultFont() const { return m_pDefaultFont; }
    void SetDefaultFont(CZubFont* pFont) { m_pDefaultFont = pFont; }
    int GetFontCount() const { return static_cast<int>(m_Fonts.size()); }

    // Draws into the target (none: only lays out). With ZTF_MEASURE nothing
    // is drawn and rc receives the text's bounding box.
    bool DrawText(CTextTarget* pTarget, const char* pszText, RECT& rc, const CTextStyle& style);
    bool DrawTextToImage(CxImage* pImage, const char* pszText, RECT& rc, const CTextStyle& style);
    // The text is the "val" of the info file's "text" record of that id.
    bool DrawTextIdToImage(CxImage* pImage, const char* pszTextId, RECT& rc, const CTextStyle& style);
    bool DrawTextToSurface(CDirSurf* pSurface, const char* pszText, RECT& rc, const CTextStyle& style);
    bool DrawTextIdToSurface(CDirSurf* pSurface, const char* pszTextId, RECT& rc, const CTextStyle& style);
    const char* GetTextById(const char* pszTextId) const;

    // Folder for system fonts, kept with a trailing '/'.
    void SetFontFolder(const std::string& sFolder);
    const std::string& GetFontFolder() const { return m_sFontFolder; }

    // True for a relative path without ".." parts; turns '\' into '/'.
    static bool MakeSafeRelativePath(const std::string& sPath, std::string& sOut);

private:
    CZubFont* AddFont(std::unique_ptr<CZubFont> font, const std::string& sName);

    const ITextRecords* m_pRecords = nullptr;
    std::unique_ptr<ITextRecords> m_pOwnedRecords;  // the info files' view, when Init was given them
    FileReader m_Reader;
    bool m_bInitialized = false;
    std::vector<std::unique_ptr<CZubFont>> m_Fonts;
    CZubFont* m_pDefaultFont = nullptr;
    std::string m_sFontFolder;
};

// The game's one text renderer.
extern CZubText g_ZubText;
