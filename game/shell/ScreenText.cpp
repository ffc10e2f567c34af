#include "game/shell/ScreenText.h"

#include "libs/DDrawMgr/Display.h"

namespace {
CDirSurf* BufferSurface(CDisplayBuffer* buffer) { return buffer ? buffer->GetSurface() : nullptr; }
}  // namespace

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
