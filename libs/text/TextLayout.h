// Lays out a text in a rectangle for the text renderer: line breaks (CR, LF,
// CR LF, LF CR), word wrap at blanks or at letters (a word wider than the
// line, such as a folder path, after one of its '/'), the line spacing and the
// block's vertical and horizontal alignment. Measures through CZubFontFace.
#pragma once
#include <string>
#include <vector>

#include "libs/text/ZubFontFace.h"
#include "platform/win32/Win32Types.h"

// DrawText flags.
enum EZubTextFlags : DWORD {
    ZTF_TOP = 0x1,
    ZTF_BOTTOM = 0x2,
    ZTF_LEFT = 0x4,
    ZTF_RIGHT = 0x8,
    ZTF_NO_WRAP = 0x10,
    ZTF_MEASURE = 0x40,
    ZTF_HINTING = 0x80,
    ZTF_SNAP_BOTTOM = 0x100,
    ZTF_SNAP_TOP = 0x200,
    ZTF_FONT_HEIGHTS = 0x400,
    ZTF_CLIP = 0x800,
    ZTF_BBOX_START = 0x1000,
    ZTF_NO_ANTIALIAS = 0x2000,
};

struct CTextLayoutParams {
    DWORD m_dwFlags = 0;
    int m_nLineSpacing = 0;  // 0: the face's line height x 11 / 10
    int m_nShadowDx = 0, m_nShadowDy = 0;
    int m_nSpacingAdj = 0;   // added to every advance, 1/64 pixel
    bool m_bWrapOnChars = false;
};

struct CLaidLine {
    CPlacedLine m_Glyphs;
    int m_nPenX = 0;     // where the line's pen starts
    int m_nBaseline = 0;
};

class CTextLayout {
public:
    // The face's size must already be set. Fills the lines and the block's
    // bounding box (left, top, right, bottom) as it would be drawn.
    static void Layout(CZubFontFace& face, const std::u32string& text, const RECT& rc,
                       const CTextLayoutParams& params, std::vector<CLaidLine>& lines, RECT& box);

    static std::vector<std::u32string> SplitLines(const std::u32string& text);
    static void Wrap(CZubFontFace& face, std::vector<std::u32string>& lines, int nMaxWidth,
                     const CTextLayoutParams& params);
};
