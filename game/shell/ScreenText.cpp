/*
 * Measures, shortens and draws text through g_ZubText. MeasureText runs the renderer without a
 * surface, FitsIn compares the resulting box with the rectangle, and FitTextInRect searches with
 * FitsIn for the longest head that still fits. DrawScreenText passes one text through
 * DrawSurfaceText to the back and the work buffer.
 */
#include "game/shell/ScreenText.h"

#include <vector>

#include "libs/DDrawMgr/Display.h"

namespace {
CDirSurf* BufferSurface(CDisplayBuffer* buffer) { return buffer ? buffer->GetSurface() : nullptr; }

// Text that cannot be measured counts as not fitting.
bool FitsIn(const std::string& text, const RECT& rect, const CTextStyle& style)
{
    RECT box{};
    return MeasureText(text.c_str(), rect, style, box) && box.left >= rect.left && box.right <= rect.right &&
           box.top >= rect.top && box.bottom <= rect.bottom;
}

// UTF-8 bytes after the first of a letter have the form 10xxxxxx: in C3 A9, A9 & C0 gives 80, so
// no cut may fall before A9.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

bool MeasureText(const char* text, const RECT& rect, const CTextStyle& style, RECT& box)
{
    if (!text)
        return false;
    CTextStyle measure = style;
    // FitsIn needs a box that may reach past the rectangle, so clipping is turned off for the
    // measurement.
    measure.m_dwFlags = (style.m_dwFlags & ~ZTF_CLIP) | ZTF_MEASURE;
    box = rect;
    return g_ZubText.DrawText(nullptr, text, box, measure);
}

std::string FitTextInRect(const std::string& head, const std::string& tail, const RECT& rect,
                          const CTextStyle& style)
{
    if (FitsIn(head + tail, rect, style))
        return head + tail;
    // The longest start of the head, cut between letters, that still fits.
    std::vector<size_t> cuts;
    for (size_t at = 1; at < head.size(); ++at)
        if (!IsUtf8Continuation(head[at]))
            cuts.push_back(at);
    size_t fitting = 0, most = cuts.size();
    while (fitting < most) {
        // Rounding up keeps the search moving when fitting and most differ by one. For "abcd" the
        // cuts are 1, 2, 3: the first try is cut 2, "ab...", and if that fits, the next is cut 3.
        const size_t middle = (fitting + most + 1) / 2;
        if (FitsIn(head.substr(0, cuts[middle - 1]) + "..." + tail, rect, style))
            fitting = middle;
        else
            most = middle - 1;
    }
    // fitting counts cuts from one, so zero means that not even the first letter fits beside the
    // dots and the tail.
    return fitting > 0 ? head.substr(0, cuts[fitting - 1]) + "..." + tail : tail;
}

bool DrawSurfaceText(CDirSurf* surface, const char* text, const RECT& rect, const CTextStyle& style)
{
    if (!surface || !text)
        return false;
    RECT area = rect;
    return g_ZubText.DrawTextToSurface(surface, text, area, style);
}

bool DrawScreenText(const char* text, const RECT& rect, const CTextStyle& style)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    CDirSurf* back = display ? BufferSurface(display->GetBack()) : nullptr;
    CDirSurf* work = display ? BufferSurface(display->GetWork()) : nullptr;
    if (!back || !work)
        return false;
    // The first result is stored so that the work buffer is drawn even when the back buffer's draw
    // failed; true needs both.
    const bool drawn = DrawSurfaceText(back, text, rect, style);
    return DrawSurfaceText(work, text, rect, style) && drawn;
}

CTextStyle ShadowedTextStyle(const char* face, int height, COLORREF colour, int shadowOffset, COLORREF shadowColour,
                             int shadowOpacity, DWORD flags, int spacingAdjustment)
{
    CTextStyle style;
    style.m_sFont = face;
    style.m_nHeight = height;
    style.m_Colour = colour;
    style.m_nOpacity = 255;
    style.m_nShadowDx = style.m_nShadowDy = shadowOffset;
    style.m_ShadowColour = shadowColour;
    style.m_nShadowOpacity = shadowOpacity;
    style.m_dwFlags = flags;
    style.m_nSpacingAdj = spacingAdjustment;
    return style;
}
