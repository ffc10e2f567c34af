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
