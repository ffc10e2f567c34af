/*
 * Turns picture data into a surface or a run-length sprite and draws it, clipped, into a display
 * buffer. Loading from memory, a file or a kit image first releases what was held, then sets the
 * offsets, and ends in TakeSurface or LoadRleSprite, which derive size, hotspot and blit flags.
 * The surface belongs to the draw manager and counts as live while the manager's generation equals
 * the one stored with it, so a dead pointer is dropped before the surface is used. The sprite
 * belongs to the image itself. The colour key is shared by the whole module and read at load time,
 * so changing it leaves loaded surfaces alone.
 */
#include "libs/graphics/Image.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "libs/core/ByteOrder.h"
#include "libs/rez/RezMgr.h"

namespace {

DWORD g_nTransparentColor = 0;
// Passed in place of a colour key when an image is not to be keyed.
constexpr DWORD kNoKey = 0xFFFFFFFFu;

// The offsets in a PID header can be negative: the bytes FF FF FF FF give -1, not 4294967295.
inline LONG Le32Signed(const BYTE* p) { return static_cast<int32_t>(ReadLe32(p)); }

}  // namespace

DWORD GetImageTransparentColor() { return g_nTransparentColor; }
void SetImageTransparentColor(DWORD key) { g_nTransparentColor = key; }

bool CImage::NameWantsSystemMemory(const char* name)
{
    // The mark counts anywhere in the name, so BIG_SMOKE matches as well; mixed case such as "_Sm"
    // does not.
    return name && (std::strstr(name, "_SM") || std::strstr(name, "_sm") || std::strstr(name, "-SM") ||
                    std::strstr(name, "-sm"));
}

CDDrawMgr* CImage::Mgr() const
{
    // The current manager is the fallback both without a core and when the core has no draw
    // manager.
    CDDrawMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW) : nullptr;
    return mgr ? mgr : CDDrawMgr::GetCurrent();
}

DWORD CImage::KeyFor(int format, bool keyed) const
{
    // Photos are never keyed: their white or magenta pixels stay.
    return (keyed && format != IMAGE_FORMAT_JPG && format != IMAGE_FORMAT_JP2) ? g_nTransparentColor : kNoKey;
}

bool CImage::TakeSurface(CDirSurf* surface)
{
    // A null surface is stored too; the callers have released before, so the image then stays
    // empty with width 0.
    m_pSurface = surface;
    if (!surface)
        return false;
    m_nSurfaceGeneration = CDDrawMgr::GetSurfaceGeneration();
    m_nWidth = surface->GetWidth();
    m_nHeight = surface->GetHeight();
    // The hotspot is the centre, rounded down: a width of 5 gives 2.
    m_nHotspotX = m_nWidth / 2;
    m_nHotspotY = m_nHeight / 2;
    // Source keying is asked for only when the surface really carries a key.
    m_nBlitFlags = DDBLTFAST_WAIT | (surface->HasColorKey() ? DDBLTFAST_SRCCOLORKEY : 0);
    return true;
}

bool CImage::LoadRleSprite(const BYTE* data, DWORD size)
{
    CDDrawMgr* mgr = Mgr();
    // The sprite is built in a local pointer and moved into the member last, so a failed decode
    // leaves the image empty.
    auto sprite = std::make_unique<CRleSprite>();
    if (!mgr || !sprite->LoadFromPid(data, size, mgr->GetDisplayBpp()))
        return false;
    if (ReadLe32(data + 4) & PID_RLE_MODE2)
        sprite->SetMode(RLE_MODE_TABLE_SRC_DST, nullptr);
    m_nWidth = sprite->GetWidth();
    m_nHeight = sprite->GetHeight();
    m_nHotspotX = m_nWidth / 2;
    m_nHotspotY = m_nHeight / 2;
    m_nBlitFlags = DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY;
    m_pRleSprite = std::move(sprite);
    return true;
}

bool CImage::HasLiveSurface() const
{
    return m_pSurface && m_nSurfaceGeneration == CDDrawMgr::GetSurfaceGeneration();
}

void CImage::DropDeadSurface()
{
    // A surface from an older generation must not reach DestroySurface, because its manager has
    // already destroyed it; Forget only clears the pointer and the size.
    if (m_pSurface && !HasLiveSurface())
        Forget();
}

void CImage::Release()
{
    // This has to come first, so that the pointer handed to DestroySurface below is a live one.
    DropDeadSurface();
    m_nWidth = m_nHeight = 0;
    m_pRleSprite.reset();
    if (m_pSurface)
        if (CDDrawMgr* mgr = Mgr())
            mgr->DestroySurface(m_pSurface);
    m_pSurface = nullptr;
}

void CImage::Forget()
{
    m_nWidth = m_nHeight = 0;
    m_pSurface = nullptr;
    // The sprite is this image's own, not the manager's.
    m_pRleSprite.reset();
}

bool CImage::Create(int width, int height, bool keyed, bool systemMemory)
{
    Release();
    CDDrawMgr* mgr = Mgr();
    if (!mgr)
        return false;
    // Release leaves the offsets as they were, so those of an earlier picture are cleared here.
    m_nOffsetX = m_nOffsetY = 0;
    const DWORD key = keyed ? g_nTransparentColor : kNoKey;
    return TakeSurface(systemMemory ? mgr->CreateSysMemSurface(width, height, 0, 0, key)
                                    : mgr->CreateBlankSurface(width, height, 0, 0, key));
}

bool CImage::LoadFromMemory(const BYTE* data, int format, DWORD size, bool keyed, bool systemMemory)
{
    Release();
    CDDrawMgr* mgr = Mgr();
    // The old picture is already gone at this point, so a refused format or null data leaves the
    // image empty.
    if (!mgr || !data || format < IMAGE_FORMAT_BMP || format > IMAGE_FORMAT_CUSTOM)
        return false;
    m_nOffsetX = m_nOffsetY = 0;
    if (format == IMAGE_FORMAT_PID || format == IMAGE_FORMAT_RID) {
        // The size is checked before the header fields at bytes 4, 16 and 20 are read.
        if (size < kPidHeaderSize)
            return false;
        const LONG offsetX = Le32Signed(data + 16), offsetY = Le32Signed(data + 20);
        if (!IsDrawableOffset(offsetX) || !IsDrawableOffset(offsetY))
            return false;
        m_nOffsetX = offsetX;
        m_nOffsetY = offsetY;
        // Only compressed PID data becomes a sprite; RID data goes on to a surface whatever its
        // flags say.
        if (format == IMAGE_FORMAT_PID && (ReadLe32(data + 4) & PID_COMPRESSED))
            return LoadRleSprite(data, size);
    }
    const bool photo = format == IMAGE_FORMAT_JPG || format == IMAGE_FORMAT_JP2;
    // Photos are placed in system memory even when the caller did not ask for it.
    const DWORD caps = (systemMemory || photo) ? DDSCAPS_SYSTEMMEMORY : 0;
    return TakeSurface(mgr->CreateImageSurface(data, format, size, caps, KeyFor(format, keyed)));
}

bool CImage::LoadFromKitImage(const CxImage& image)
{
    Release();
    CDDrawMgr* mgr = Mgr();
    if (!mgr)
        return false;
    // The local pointer owns the surface while decoding can still fail; after that it is released
    // to the manager, which later destroys it.
    auto surface = std::make_unique<CDirSurfImage>();
    if (!DecodeKitImageNew(*mgr, *surface, image, DDSCAPS_SYSTEMMEMORY))
        return false;
    CDirSurf* kept = surface.release();
    mgr->RegisterSurface(kept);
    m_nOffsetX = m_nOffsetY = 0;
    return TakeSurface(kept);
}

bool CImage::LoadFromRezItem(CRezItem* item, bool keyed)
{
    if (!item)
        return false;
    const int format = ImageFormatFromType(item->GetType());
    const BYTE* data = item->GetData();
    // An unknown type gives format 0 and stops before LoadFromMemory, so the picture held so far
    // survives.
    const bool ok = format && data &&
                    LoadFromMemory(data, format, item->GetSize(), keyed, NameWantsSystemMemory(item->GetName().c_str()));
    // The item's data is freed whether or not the load worked.
    item->FreeData();
    return ok;
}

bool CImage::LoadFromFile(const char* path, bool keyed)
{
    Release();
    CDDrawMgr* mgr = Mgr();
    if (!mgr)
        return false;
    m_nOffsetX = m_nOffsetY = 0;
    return TakeSurface(mgr->CreateSurfaceFromFile(path, 0, KeyFor(ImageFormatFromPath(path), keyed)));
}

bool CImage::Restore(CRezItem* item, bool keyed)
{
    DropDeadSurface();
    // An image without a surface, such as a run-length sprite, has nothing to restore and counts
    // as success.
    if (!m_pSurface || m_pSurface->IsLost() == DD_OK)
        return true;
    // DirectDraw gives back the memory but not the pixels, so they are decoded again from the
    // item.
    if (SUCCEEDED(m_pSurface->Restore())) {
        const int format = item ? ImageFormatFromType(item->GetType()) : 0;
        const BYTE* data = format ? item->GetData() : nullptr;
        if (!data)
            return false;
        // PID pictures take the shared key as it is now; other formats keep the key their surface
        // already has.
        const DWORD key = format == IMAGE_FORMAT_PID ? g_nTransparentColor : m_pSurface->GetColorKey();
        const bool ok = m_pSurface->LoadFromMemory(Mgr(), data, format, item->GetSize(), key);
        item->FreeData();
        return ok;
    }
    // The memory could not be restored, so a new surface is made from the item; with a null item
    // the image ends up empty.
    Release();
    return LoadFromRezItem(item, keyed);
}

bool CImage::Reload(CRezItem* item, bool keyed)
{
    // Checked before Release, so a null item does not cost the picture.
    if (!item)
        return false;
    Release();
    return LoadFromRezItem(item, keyed);
}

bool CImage::CopyFrom(const CImage& other)
{
    DropDeadSurface();
    // GetSurface returns null for a dead surface, which makes the direct use of the other image's
    // pointer below valid.
    if (!m_pSurface || !other.GetSurface() || other.m_nWidth != m_nWidth || other.m_nHeight != m_nHeight)
        return false;
    // If the copy then fails, the old pixels are already gone.
    m_pSurface->Fill(0);
    return SUCCEEDED(m_pSurface->BltFrom(other.m_pSurface));
}

void CImage::FlipVertical()
{
    DropDeadSurface();
    if (m_pSurface)
        m_pSurface->FlipVertical();
}

void CImage::Draw(SDrawState& object, CDisplayBuffer* buffer, LONG spriteDelta, const SRleEffect* effect)
{
    // Set first, so that every early return leaves the object marked as not drawn.
    object.drawnMarker = -1;
    DropDeadSurface();
    if ((!m_pSurface && !m_pRleSprite) || !buffer || !buffer->GetSurface() || (object.drawFlags & DRAW_HIDDEN))
        return;
    if (object.drawFlags & DRAW_BLINK) {
        // With a period of 50 and a countdown of 30, a delta of 20 leaves 10; the next 20 uses
        // that up, toggles visibility and starts again at 50, without carrying over the excess. A
        // short hidden phase starts at 25 instead. Hidden objects returned above, so their
        // countdown stands still.
        if (object.blinkCountdown > spriteDelta) {
            object.blinkCountdown -= spriteDelta;
        } else {
            object.blinkCountdown = object.blinkPeriod;
            object.drawFlags ^= DRAW_BLINK_VISIBLE;
            if (!(object.drawFlags & DRAW_BLINK_VISIBLE) && (object.drawFlags & DRAW_BLINK_SHORT_HIDDEN))
                object.blinkCountdown = object.blinkPeriod / 2;
        }
        if (!(object.drawFlags & DRAW_BLINK_VISIBLE))
            return;
    }
    // For example, at x 100 with hotspot 10 and image offset 5 the left edge is 95, and mirrored
    // it is 85.
    const bool mirrorX = (object.drawFlags & DRAW_MIRROR_LR) != 0;
    const bool mirrorY = (object.drawFlags & DRAW_MIRROR_UD) != 0;
    // Mirrored, the offsets count the other way. A position far out plus its
    // offsets need not fit 32 bits: the sums are taken wider, and only the
    // part clipped to the buffer comes back.
    const int64_t x = mirrorX ? int64_t{object.x} - object.drawOffsetX - m_nOffsetX - m_nHotspotX
                              : int64_t{object.x} - m_nHotspotX + object.drawOffsetX + m_nOffsetX;
    const int64_t y = mirrorY ? int64_t{object.y} - object.drawOffsetY - m_nOffsetY - m_nHotspotY
                              : int64_t{object.y} - m_nHotspotY + object.drawOffsetY + m_nOffsetY;
    // Inclusive rectangles, clipped to the buffer and the object's clip.
    RECT bounds{0, 0, buffer->GetWidth() - 1, buffer->GetHeight() - 1};
    if (object.clip.left != UNSET_POSITION)
        bounds = RECT{std::max(bounds.left, object.clip.left), std::max(bounds.top, object.clip.top),
                      std::min(bounds.right, object.clip.right), std::min(bounds.bottom, object.clip.bottom)};
    const int64_t left = std::max<int64_t>(x, bounds.left), top = std::max<int64_t>(y, bounds.top);
    const int64_t right = std::min<int64_t>(x + m_nWidth - 1, bounds.right);
    const int64_t bottom = std::min<int64_t>(y + m_nHeight - 1, bounds.bottom);
    // The edges are inclusive, so equal ones still mean one pixel.
    if (right < left || bottom < top)
        return;
    // Within the buffer now, so within 32 bits.
    const RECT clipped{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                       static_cast<LONG>(bottom)};
    const LONG w = static_cast<LONG>(right - left + 1);
    const LONG h = static_cast<LONG>(bottom - top + 1);
    // Mirrored, the part cut off on one side comes from the opposite side of the source. An image
    // 20 wide at x -5 shows columns 0 to 14 of the buffer: plain, the source starts at 5;
    // mirrored, it starts at (-5 + 19) - 14 = 0.
    const LONG sourceX = static_cast<LONG>(mirrorX ? (x + m_nWidth - 1) - right : left - x);
    const LONG sourceY = static_cast<LONG>(mirrorY ? (y + m_nHeight - 1) - bottom : top - y);
    RECT source{sourceX, sourceY, sourceX + w, sourceY + h};
    CDirSurf* target = buffer->GetSurface();
    // Blits take rectangles with exclusive right and bottom edges, while the sprite code below
    // takes inclusive ones.
    RECT dest{clipped.left, clipped.top, clipped.right + 1, clipped.bottom + 1};
    // Only a blit that was done counts as drawn.
    bool drawn = false;
    if (m_pRleSprite) {
        if (effect) {
            // The mode, table and level stay set on the sprite, so a later draw without an effect
            // still uses them.
            m_pRleSprite->SetMode(effect->mode, effect->table);
            m_pRleSprite->SetLevel(effect->level);
        }
        const RECT inclusiveSource{source.left, source.top, source.right - 1, source.bottom - 1};
        drawn = m_pRleSprite->Draw(clipped, target, inclusiveSource, mirrorX, mirrorY);
    } else if (mirrorX || mirrorY) {
        // BltFast cannot mirror, so this goes through Blt; mirroring takes precedence over the
        // object's own blit flags and over translucency.
        DDBLTFX fx{100, (mirrorX ? DDBLTFX_MIRRORLEFTRIGHT : 0u) | (mirrorY ? DDBLTFX_MIRRORUPDOWN : 0u), 0};
        drawn = SUCCEEDED(target->Blt(&dest, m_pSurface, &source, DDBLT_KEYSRC | DDBLT_DDFX, &fx));
    } else if (object.drawFlags & DRAW_OWN_BLIT) {
        // Only the plain, keyed and mirrored forms are known to this engine.
        const DWORD known = DDBLT_KEYSRC | DDBLT_DDFX | DDBLT_WAIT;
        // An unknown flag means no blit at all, and the object counts as not drawn.
        drawn = (object.blitFlags & ~known) == 0 &&
                SUCCEEDED(target->Blt(&dest, m_pSurface, &source, object.blitFlags | DDBLT_WAIT, &object.blitFx));
    } else if (object.drawFlags & DRAW_TRANSLUCENT) {
        // Only the low byte counts, so an alpha of 256 acts as 0.
        drawn = target->BltTranslucent(&dest, m_pSurface, &source, static_cast<int>(object.alpha & 0xFF));
    } else {
        drawn = SUCCEEDED(target->BltFast(clipped.left, clipped.top, m_pSurface, &source, m_nBlitFlags));
    }
    if (!drawn)
        return;
    // When nothing was drawn, the earlier record stays in place and only the marker tells that it
    // is stale.
    object.drawnRect = clipped;
    object.drawnX = clipped.left;
    object.drawnY = clipped.top;
    object.drawnWidth = w;
    object.drawnHeight = h;
    object.drawnMarker = 0;
}
