// One DirectDraw surface of the engine: creation and release, locking,
// fills and colour keys, copies with the lost-surface rule (restore and retry
// once), translucent blits and darkening in software, depth conversion and
// PCX run-length decoding into the surface. Also the display's channel format
// and the 16-bit blend tables. Our surfaces all live in system memory, so no
// system-memory shadow copy is ever needed. Depends on platform/ddraw.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>

#include "platform/ddraw/DDraw.h"

class CDDrawMgr;
class CDirPal;

// The display's channel format: per red, green, blue the index of the lowest
// mask bit (-1 for none) and 8 minus the number of mask bits.
struct SChannelFormat {
    int shift[3] = {-1, -1, -1};
    int loss[3] = {8, 8, 8};
    bool Is555() const { return loss[0] == 3 && loss[1] == 3 && loss[2] == 3 && shift[0] == 10 && shift[1] == 5; }
    bool Is565() const { return loss[0] == 3 && loss[1] == 2 && loss[2] == 3 && shift[0] == 11 && shift[1] == 5; }
};
const SChannelFormat& GetChannelFormat();
// A colour as a fill value of a surface of that depth: packed into the
// channel format at 16 bits, 0xRRGGBB at 24 and 32.
DWORD PackSurfaceColour(int bpp, BYTE r, BYTE g, BYTE b);
// Sets the format from channel masks and rebuilds the blend tables.
void SetChannelFormat(DWORD redMask, DWORD greenMask, DWORD blueMask);
constexpr int kBlendLevels = 33;
// Entry [level][d * 32 + s] of a channel's table: (d * L + s * (32 - L)) / 32
// already shifted into place.
const uint16_t* GetBlendTable(int channel, int level);
// One 16-bit pixel blended by the tables of one level: the OR of the three
// channel entries.
inline uint16_t Blend16(uint16_t d, uint16_t s, const uint16_t* red, const uint16_t* green, const uint16_t* blue,
                        bool is565)
{
    const int dr = (d >> (is565 ? 11 : 10)) & 31, sr = (s >> (is565 ? 11 : 10)) & 31;
    const int dg = (d >> (is565 ? 6 : 5)) & 31, sg = (s >> (is565 ? 6 : 5)) & 31;
    const int db = d & 31, sb = s & 31;
    return static_cast<uint16_t>(red[dr * 32 + sr] | green[dg * 32 + sg] | blue[db * 32 + sb]);
}

// Depth conversions take source rows top-down or, with this order, bottom-up.
constexpr int kRowsBottomUp = 2;

class CDirSurf {
public:
    using RestoreCallback = int (*)(CDirSurf*);
    enum EKind { KIND_PLAIN = 0, KIND_PRIMARY = 1, KIND_IMAGE = 2 };

    CDirSurf() = default;
    virtual ~CDirSurf();
    CDirSurf(const CDirSurf&) = delete;
    CDirSurf& operator=(const CDirSurf&) = delete;

    virtual bool Attach(IDirectDrawSurface3* surface);
    virtual bool CreateFromDesc(CDDrawMgr* mgr, const DDSURFACEDESC* desc);
    virtual bool Create(CDDrawMgr* mgr, int width, int height, int bpp, DWORD caps);
    virtual void Release();
    virtual bool IsValid() const;
    virtual int Kind() const { return KIND_PLAIN; }
    virtual bool RestoreLost();
    virtual bool CreateSurface(CDDrawMgr* mgr);
    virtual bool Recreate();

    bool IsSystemMemory() const;
    bool IsVideoMemory() const;
    HRESULT Restore();
    HRESULT IsLost() const;

    // Pixel access: the start of the locked rectangle, or null.
    BYTE* Lock(RECT* rect);
    void Unlock();
    bool CopyRows(const BYTE* bits, size_t size, int order);
    void FlipVertical();
    // Writes one whole pixel, clipped to the surface.
    void PlotPixel(int x, int y, DWORD value);

    bool Fill(DWORD color);
    bool FillRect(const RECT* rect, DWORD color);
    void SetColorKey(DWORD key);
    // The palette an 8-bit surface is shown and drawn onto deeper ones through.
    bool SetPalette(CDirPal* palette);
    DWORD GetColorKey() const { return m_nColorKey; }
    bool HasColorKey() const { return m_bHasColorKey; }

    HRESULT Blt(RECT* destRect, CDirSurf* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    HRESULT BltFast(int x, int y, CDirSurf* source, RECT* sourceRect, DWORD flags);
    HRESULT BltFrom(CDirSurf* source);
    HRESULT Flip(CDirSurf* target);
    void WaitForFlip();

    // Level 0..255 is the destination's weight (255 draws nothing).
    bool BltTranslucent(const RECT* destRect, CDirSurf* source, const RECT* sourceRect, int level);
    // Percent 0..100 of the brightness kept.
    bool Darken(int percent, const RECT* rect);
    // Source pixels of another depth into the whole surface; the size of the
    // source data is checked against what the surface needs.
    bool ConvertDepth(const BYTE* bits, size_t size, int sourceBpp, const BYTE* palette, int order);
    static int FindNearestPaletteColor(const BYTE* palette, int r, int g, int b);
    // Run-length data (PCX coding) into the whole surface; each row (or
    // colour plane) is coded at lineBytes, of which the surface width is kept.
    bool DecodePcxRle8(const BYTE* data, size_t size, int lineBytes);
    bool DecodePcxRle24(const BYTE* data, size_t size, int lineBytes);

    // Decodes image data into this existing surface of the same size.
    bool LoadFromMemory(CDDrawMgr* mgr, const BYTE* data, int format, DWORD size, DWORD colorKey);
    bool LoadFromFile(CDDrawMgr* mgr, const char* path, DWORD colorKey);

    int GetWidth() const { return static_cast<int>(m_desc.dwWidth); }
    int GetHeight() const { return static_cast<int>(m_desc.dwHeight); }
    int GetBpp() const { return m_nBpp; }
    int GetBytesPerPixel() const { return m_nBytesPerPixel; }
    int GetBytesPerRow() const { return m_nBytesPerRow; }
    LONG GetPitch() const { return m_desc.lPitch; }
    const RECT& GetRect() const { return m_rect; }
    IDirectDrawSurface3* GetSurface() const { return m_pSurface; }
    void SetSourceStride(int stride) { m_nSourceStride = stride; }
    void SetRestoreCallback(RestoreCallback callback) { m_pfnRestore = callback; }
    // The manager's list position, for removal in constant time.
    std::list<CDirSurf*>::iterator m_listPosition;

protected:
    void ReadDescription();
    // The lost-surface rule around one DirectDraw call.
    template <class Call>
    HRESULT WithRetry(Call call, int line);
    bool DecodePcxRle(const BYTE* data, size_t size, int lineBytes, int planes);

    IDirectDrawSurface3* m_pSurface = nullptr;
    DDSURFACEDESC m_desc{};
    bool m_bAttached = false;
    RECT m_rect{0, 0, 0, 0};
    int m_nBpp = 0;
    int m_nBytesPerRow = 0;
    int m_nBytesPerPixel = 1;
    int m_nPitchPixels = 0;
    RestoreCallback m_pfnRestore = nullptr;
    bool m_bHasColorKey = false;
    DWORD m_nColorKey = 0xFFFFFFFFu;
    int m_nSourceStride = 0;
};

// Every image: a surface that its decoder creates.
class CDirSurfImage : public CDirSurf {
public:
    int Kind() const override { return KIND_IMAGE; }
    bool LoadFromMemory(CDDrawMgr* mgr, const BYTE* data, int format, DWORD size, DWORD caps, DWORD colorKey);
    bool LoadFromFile(CDDrawMgr* mgr, const char* path, DWORD caps, DWORD colorKey);
    bool CreateBlank(CDDrawMgr* mgr, int width, int height, int bpp, DWORD caps, DWORD colorKey);
};

// The primary surface; it sets the display's channel format from its own.
class CDirSurfPrimary : public CDirSurf {
public:
    int Kind() const override { return KIND_PRIMARY; }
    bool CreateFromDesc(CDDrawMgr* mgr, const DDSURFACEDESC* desc) override;
    bool CreatePrimary(CDDrawMgr* mgr, DWORD caps, DWORD descFlags, DWORD backBufferCount, int width = 0,
                       int height = 0);
    void ReadChannelMasks();
};
