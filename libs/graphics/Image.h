// One picture ready to draw: a surface (or, for compressed PID data, a
// run-length sprite) with its size, hotspot, drawing offsets and blit
// flags, loaded from archive items, memory, files or a kit image, restored
// after a lost surface, and drawn for display objects with hiding,
// blinking, mirroring, translucency and clipping.
// Depends on libs/DDrawMgr (surfaces, decoders, display buffers) and libs/rez.
#pragma once
#include <memory>

#include "libs/DDrawMgr/Display.h"
#include "libs/DDrawMgr/ImageDecoders.h"
#include "libs/DDrawMgr/RleSprite.h"
#include "libs/core/EngineObject.h"

class CRezItem;

// Draw flags of a display object.
enum EDrawFlags : DWORD {
    DRAW_HIDDEN = 0x1,
    DRAW_MIRROR_LR = 0x2,
    DRAW_MIRROR_UD = 0x4,
    DRAW_BLINK = 0x8,
    DRAW_TRANSLUCENT = 0x10,
    DRAW_OWN_BLIT = 0x20,
    DRAW_BLINK_VISIBLE = 0x10000000,
    DRAW_BLINK_SHORT_HIDDEN = 0x20000000,
};
// Object flag: a world object, placed through the level's camera.
constexpr DWORD OBJECT_FLAG_WORLD = 0x40000;

// What a draw reads from and records in its display object. The display
// objects of the sprite code carry these fields.
struct SDrawState {
    LONG drawOffsetX = 0, drawOffsetY = 0;
    // The drawn record: left, top, inclusive rectangle, size, 0 drawn / -1 not.
    LONG drawnX = 0, drawnY = 0;
    RECT drawnRect{UNSET_POSITION, 0, 0, 0};
    LONG drawnWidth = 0, drawnHeight = 0;
    LONG drawnMarker = -1;
    DWORD drawFlags = 0;
    LONG blinkCountdown = 0;
    LONG blinkPeriod = 50;
    DDBLTFX blitFx{100, 0, 0};
    DWORD blitFlags = 0;
    LONG alpha = 128;  // 0 opaque .. 255 invisible
    LONG x = UNSET_POSITION, y = 0;
    RECT clip{UNSET_POSITION, 0, 0, 0};  // inclusive; none when left is unset
    DWORD objectFlags = 0;
};

// A display object's run-length drawing effect: the sprite's mode, table
// and level while it is drawn.
struct SRleEffect {
    int mode = RLE_MODE_PLAIN;
    const SRleTable* table = nullptr;
    int level = CRleSprite::kDefaultLevel;
};

// Drawing offsets (an image's own and a display object's) lie within this
// many pixels either way: no buffer is wider, so a larger one could only
// move the image off every buffer. Larger ones are refused where read.
constexpr LONG kMaxDrawOffset = 0x10000;
inline bool IsDrawableOffset(int64_t offset) { return offset >= -kMaxDrawOffset && offset <= kMaxDrawOffset; }

// The colour key that keyed images get (set by the image-set manager).
DWORD GetImageTransparentColor();
void SetImageTransparentColor(DWORD key);

class CImage : public CEngineObject {
public:
    CImage(CEngineCore* core, uint32_t id) : CEngineObject(core, id, 0) {}
    ~CImage() override { Release(); }
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    bool IsValid() const override { return m_nWidth > 0; }
    int Type() const override { return 10; }
    void Release();
    bool Create(int width, int height, bool keyed, bool systemMemory);
    bool LoadFromMemory(const BYTE* data, int format, DWORD size, bool keyed, bool systemMemory);
    bool LoadFromKitImage(const CxImage& image);
    bool LoadFromRezItem(CRezItem* item, bool keyed);
    bool LoadFromFile(const char* path, bool keyed);
    // Drops the surface pointer without releasing it (its manager already
    // did); a run-length sprite, the image's own, is deleted.
    void Forget();
    // False when the surface died with the display it was made for (a
    // switch to another depth); the image is then empty until loaded again.
    bool HasLiveSurface() const;
    bool Restore(CRezItem* item, bool keyed);
    bool Reload(CRezItem* item, bool keyed);
    bool CopyFrom(const CImage& other);
    void FlipVertical();
    // spriteDelta: milliseconds between the last two sprite updates (blinking);
    // effect, when given, sets a run-length sprite's drawing mode first.
    void Draw(SDrawState& object, CDisplayBuffer* buffer, LONG spriteDelta, const SRleEffect* effect = nullptr);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetHotspotX() const { return m_nHotspotX; }
    int GetHotspotY() const { return m_nHotspotY; }
    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }
    DWORD GetBlitFlags() const { return m_nBlitFlags; }
    CDirSurf* GetSurface() const { return HasLiveSurface() ? m_pSurface : nullptr; }
    CRleSprite* GetRleSprite() const { return m_pRleSprite.get(); }

    // Whether an item name asks for system memory.
    static bool NameWantsSystemMemory(const char* name);

private:
    CDDrawMgr* Mgr() const;
    DWORD KeyFor(int format, bool keyed) const;
    bool TakeSurface(CDirSurf* surface);
    bool LoadRleSprite(const BYTE* data, DWORD size);
    // Forgets a surface that no longer exists.
    void DropDeadSurface();

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nHotspotX = 0;
    int m_nHotspotY = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    DWORD m_nBlitFlags = DDBLTFAST_WAIT;
    CDirSurf* m_pSurface = nullptr;
    uint32_t m_nSurfaceGeneration = 0;  // the manager's, when the surface was taken
    std::unique_ptr<CRleSprite> m_pRleSprite;
};
