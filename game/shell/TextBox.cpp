/*
 * Turns a kept set of text settings into calls of the text renderer. Init must succeed before Draw
 * does anything; Draw then runs one or two passes, and for each of them MakePass builds the
 * rectangle and style that DrawPass hands to the renderer. The surface and renderer are held as
 * plain pointers and are not deleted here, so they must outlive the drawing.
 */
#include "game/shell/TextBox.h"

#include <algorithm>

#include "libs/DDrawMgr/DirSurf.h"
#include "libs/text/TextLayout.h"

bool CTextBox::Init(CDirSurf* surface, CZubText* renderer)
{
    // A failed Init leaves the earlier settings in place, since the reset comes after this check.
    if (!surface || !renderer)
        return false;
    *this = CTextBox();
    m_pSurface = surface;
    m_pRenderer = renderer;
    m_nWidth = surface->GetWidth();
    m_nHeight = surface->GetHeight();
    // Right and bottom are the last pixel, not one past it: a 640 by 480 surface gives 0, 0, 639,
    // 479.
    m_Rect = RECT{0, 0, m_nWidth - 1, m_nHeight - 1};
    m_bEnabled = true;
    return true;
}

// A null name gives an empty face, not the default one.
void CTextBox::SetFace(const char* name) { m_sFace = std::string(name ? name : "").substr(0, kMaxFace); }

bool CTextBox::Draw(const char* text)
{
    if (!m_bEnabled || !text)
        return false;
    bool ok = true;
    if (m_nShadowDx != 0 || m_nShadowDy != 0)
        ok = DrawPass(text, m_nShadowDx, m_nShadowDy, RGB(0, 0, 0));
    // DrawPass stands before ok so that the text is still drawn when the shadow pass failed; the
    // result is true only if both worked.
    return DrawPass(text, 0, 0, RGB(m_nR, m_nG, m_nB)) && ok;
}

void CTextBox::MakePass(int dx, int dy, COLORREF colour, RECT& rect, CTextStyle& style) const
{
    // On a surface 640 wide, the full rectangle moved by 2 runs from 2 to 639, because 641 is cut
    // to the last column.
    rect = RECT{std::max(0, m_Rect.left + dx), std::max(0, m_Rect.top + dy), std::min(m_nWidth - 1, m_Rect.right + dx),
                std::min(m_nHeight - 1, m_Rect.bottom + dy)};
    DWORD flags = 0;
    const int horizontal = m_nAlign & TBA_HORIZONTAL;
    if (horizontal == TBA_LEFT)
        flags |= ZTF_LEFT;
    else if (horizontal == TBA_RIGHT)
        flags |= ZTF_RIGHT;
    // Vertical centring overrides the vertical alignment bits, so TBA_TOP and TBA_BOTTOM count
    // only after SetVCentre(false).
    if (!m_bVCentre) {
        const int vertical = m_nAlign & TBA_VERTICAL;
        if (vertical == TBA_TOP)
            flags |= ZTF_TOP;
        else if (vertical == TBA_BOTTOM)
            flags |= ZTF_BOTTOM;
    }
    if (m_nAlign & TBA_NO_WRAP)
        flags |= ZTF_NO_WRAP;
    if (!m_bTightBounds)
        flags |= ZTF_FONT_HEIGHTS;
    if (m_bClip)
        flags |= ZTF_CLIP;

    style = CTextStyle();
    style.m_sFont = m_sFace;
    style.m_nWidth = 0;
    // The size is passed on in 64ths, so 10 becomes 640.
    style.m_nHeight = m_nSize * 64;
    style.m_Colour = colour;
    style.m_nOpacity = m_nOpacity;
    style.m_nShadowDx = m_nShadowDx;
    style.m_nShadowDy = m_nShadowDy;
    style.m_ShadowColour = 0;
    style.m_nShadowOpacity = m_nShadowOpacity;
    style.m_nLineSpacing = 0;
    style.m_dwFlags = flags;
    style.m_nSpacingAdj = 0;
}

bool CTextBox::DrawPass(const char* text, int dx, int dy, COLORREF colour)
{
    RECT rect;
    CTextStyle style;
    MakePass(dx, dy, colour, rect, style);
    return m_pRenderer->DrawTextToSurface(m_pSurface, text, rect, style);
}
