/*
 * Draws images and texts for a screen and tracks whether the work buffer needs showing. Init must
 * succeed first; it resets the layer and, if asked, prepares the box statics, which are globals
 * shared by all layers. The setters then shape later DrawImage calls, which mark the layer dirty,
 * and Present shows the result and clears the mark. Text and Darken act on the surface passed in
 * and do not set the mark, so after them alone Present has to be forced.
 */
#include "game/shell/SpriteLayer.h"

#include "game/shell/BoxStatics.h"
#include "game/shell/TextBox.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/graphics/ImageSet.h"

namespace {
CDirSurf* WorkSurface(CEngineCore* core)
{
    CDisplay* display = core ? GetDisplay(*core) : nullptr;
    return display && display->GetWork() ? display->GetWork()->GetSurface() : nullptr;
}
}  // namespace

bool CSpriteLayer::Init(CEngineCore* core, bool colourKeyed, bool useStatics, bool refreshStatics)
{
    if (!core)
        return false;
    *this = CSpriteLayer();
    // The reset above drops the target, rectangles and blend mode of an earlier use.
    // m_bInitialized stays false until the end, so a failure from here on leaves a layer that
    // refuses to draw.
    m_pCore = core;
    m_bColourKeyed = colourKeyed;
    m_bUseStatics = useStatics;
    m_bRefreshStatics = refreshStatics;
    CDisplay* display = GetDisplay(*core);
    if (!core->IsReady() || !display)
        return false;
    if (useStatics) {
        if (!g_pBoxStatic && !CreateBoxStatics(*core))
            return false;
        CDirSurf* work = WorkSurface(core);
        // The statics may have been made earlier for another colour depth; a mismatch rebuilds
        // them to suit the present work buffer.
        if (work && g_pBoxStatic->GetBpp() != work->GetBpp()) {
            ReleaseBoxStatics(*core);
            if (!CreateBoxStatics(*core))
                return false;
        }
        if (refreshStatics && display->GetBack() && display->GetBack()->GetSurface())
            g_pCoveredStatic->BltFrom(display->GetBack()->GetSurface());
    }
    // Set from the start, so that the first Present works without force.
    m_bDirty = true;
    m_bInitialized = true;
    return true;
}

CDirSurf* CSpriteLayer::GetTarget() const { return m_pTarget ? m_pTarget : WorkSurface(m_pCore); }

void CSpriteLayer::SetSourceRect(const RECT* rect)
{
    if (rect)
        m_SourceRect = *rect;
    // The rectangle is copied, so the caller's may go out of scope. The pointer leads into this
    // very object; a copied layer would still point at the original's rectangle.
    m_pSourceRect = rect ? &m_SourceRect : nullptr;
}

void CSpriteLayer::SetDestRect(const RECT* rect)
{
    if (rect)
        m_DestRect = *rect;
    m_pDestRect = rect ? &m_DestRect : nullptr;
}

bool CSpriteLayer::CanDraw() const { return m_bInitialized && m_pCore->IsReady() && GetDisplay(*m_pCore); }

bool CSpriteLayer::DrawImage(int x, int y, CImage* image)
{
    if (!CanDraw() || !image || !image->GetSurface())
        return false;
    CDirSurf* target = GetTarget();
    if (!target)
        return false;
    CDirSurf* source = image->GetSurface();
    RECT from = m_pSourceRect ? *m_pSourceRect : source->GetRect();
    // Without a destination the source's own offset is kept: a source of {10, 0, 30, 20} drawn at
    // x = 100 covers 110 to 130.
    RECT to = m_pDestRect ? *m_pDestRect
                          : RECT{from.left + x, from.top + y, from.right + x, from.bottom + y};
    // Translucency takes precedence over the fast blit and is not passed the colour-key setting.
    // BltFast receives only the corner of the destination, so a destination rectangle of another
    // size can stretch the image only with the fast blit off.
    if (m_bTranslucent)
        target->BltTranslucent(&to, source, &from, m_nLevel);
    else if (m_bFastBlit)
        target->BltFast(to.left, to.top, source, &from, DDBLTFAST_WAIT | (m_bColourKeyed ? DDBLTFAST_SRCCOLORKEY : 0));
    else
        target->Blt(&to, source, &from, DDBLT_WAIT | (m_bColourKeyed ? DDBLT_KEYSRC : 0), nullptr);
    m_bDirty = true;
    return true;
}

bool CSpriteLayer::DrawFrameCentered(int x, int y, const char* imageSet, int frame)
{
    if (!m_bInitialized || !imageSet)
        return false;
    CImageSetMgr* sets = m_pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    CImageSet* set = sets ? sets->FindSet(imageSet) : nullptr;
    if (!set || frame < set->GetFirstFrame() || frame > set->GetLastFrame())
        return false;
    CImage* image = set->GetImage(frame);
    // Halves are cut to whole pixels: an image 33 wide starts 16 left of x. DrawImage still
    // applies any rectangles set on the layer.
    return image && DrawImage(x - image->GetWidth() / 2, y - image->GetHeight() / 2, image);
}

bool CSpriteLayer::DrawText(CDirSurf* surface, const char* text, int left, int top, int right, int bottom, int size,
                            int shadowDx, int shadowDy, const char* face, CZubText* renderer, BYTE opacity,
                            BYTE shadowOpacity)
{
    return DrawTextColored(surface, text, left, top, right, bottom, size, shadowDx, shadowDy, face, renderer,
                           opacity, shadowOpacity, 255, 255, 255);
}

bool CSpriteLayer::DrawTextColored(CDirSurf* surface, const char* text, int left, int top, int right, int bottom,
                                   int size, int shadowDx, int shadowDy, const char* face, CZubText* renderer,
                                   BYTE opacity, BYTE shadowOpacity, BYTE r, BYTE g, BYTE b)
{
    // A fresh box for each call, so no text setting lingers. The layer's target, rectangles and
    // blend mode have no part in it.
    CTextBox box;
    if (!m_bInitialized || !box.Init(surface, renderer))
        return false;
    box.SetFace(face ? face : kScreenTextFace);
    box.SetSize(size);
    box.SetRect(left, top, right, bottom);
    box.SetOpacity(opacity);
    box.SetShadowOpacity(shadowOpacity);
    box.SetShadowOffset(shadowDx, shadowDy);
    box.SetColor(r, g, b);
    box.Draw(text);
    return true;
}

bool CSpriteLayer::Present(bool force)
{
    // Leaving here or for want of a display keeps the dirty mark, so the drawing can still be
    // shown later.
    if (!m_bInitialized || (!m_bDirty && !force) || !m_pCore->IsReady())
        return false;
    CDisplay* display = GetDisplay(*m_pCore);
    if (!display)
        return false;
    // The work buffer must reach the back buffer before Present, or the old picture would be
    // shown.
    display->RestoreBackFromWork();
    display->Present();
    m_bDirty = false;
    return true;
}

bool CSpriteLayer::Darken(CDirSurf* surface, int percent)
{
    return m_bInitialized && surface && surface->Darken(percent, nullptr);
}
