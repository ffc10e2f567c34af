// The DirectDraw stand-in: memory surfaces in the display format (XRGB8888
// at 32 bits, RGB565 at 16), the blits the engine uses, Lock and Unlock, and
// presenting the primary surface through one SDL streaming texture of the
// window (platform/win32's SDL bridge). 8-bit surfaces with a palette are
// drawn onto 16- and 32-bit ones through it. The exclusive full-screen level is
// SDL's desktop full screen; display modes are a fixed list. Test hooks make
// calls fail and surfaces lost so that every restore path can run headless.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/win32/SystemPalette.h"
#include "platform/win32/Win32Types.h"
#include "platform/win32/ZeroedBuffer.h"

// Results.
constexpr HRESULT DD_OK = S_OK;
constexpr HRESULT MakeDDHResult(DWORD code) { return static_cast<HRESULT>(0x88760000u | code); }
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDHResult(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDHResult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDHResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDHResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDHResult(150);
constexpr HRESULT DDERR_LOCKEDSURFACES = MakeDDHResult(160);
constexpr HRESULT DDERR_NO3D = MakeDDHResult(170);
constexpr HRESULT DDERR_NOALPHAHW = MakeDDHResult(180);
constexpr HRESULT DDERR_NOCOLORCONVHW = MakeDDHResult(210);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDDHResult(212);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDHResult(225);
constexpr HRESULT DDERR_NOGDI = MakeDDHResult(240);
constexpr HRESULT DDERR_NOMIRRORHW = MakeDDHResult(250);
constexpr HRESULT DDERR_NOTFOUND = MakeDDHResult(255);
constexpr HRESULT DDERR_NOOVERLAYHW = MakeDDHResult(260);
constexpr HRESULT DDERR_NORASTEROPHW = MakeDDHResult(280);
constexpr HRESULT DDERR_NOROTATEHW = MakeDDHResult(290);
constexpr HRESULT DDERR_NOSTRETCHHW = MakeDDHResult(310);
constexpr HRESULT DDERR_NOT8BITCOLOR = MakeDDHResult(320);
constexpr HRESULT DDERR_NOTEXTUREHW = MakeDDHResult(330);
constexpr HRESULT DDERR_NOVSYNCHW = MakeDDHResult(335);
constexpr HRESULT DDERR_NOZBUFFERHW = MakeDDHResult(340);
constexpr HRESULT DDERR_OUTOFCAPS = MakeDDHResult(360);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDDHResult(380);
constexpr HRESULT DDERR_PALETTEBUSY = MakeDDHResult(387);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDHResult(430);
constexpr HRESULT DDERR_SURFACEISOBSCURED = MakeDDHResult(440);
constexpr HRESULT DDERR_SURFACELOST = MakeDDHResult(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDDHResult(460);
constexpr HRESULT DDERR_TOOBIGSIZE = MakeDDHResult(480);
constexpr HRESULT DDERR_TOOBIGWIDTH = MakeDDHResult(490);
constexpr HRESULT DDERR_VERTICALBLANKINPROGRESS = MakeDDHResult(537);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDHResult(540);
constexpr HRESULT DDERR_XALIGN = MakeDDHResult(560);
constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = MakeDDHResult(562);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MakeDDHResult(563);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDDHResult(564);
constexpr HRESULT DDERR_HWNDSUBCLASSED = MakeDDHResult(570);
constexpr HRESULT DDERR_HWNDALREADYSET = MakeDDHResult(571);
constexpr HRESULT DDERR_NOPALETTEHW = MakeDDHResult(573);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MakeDDHResult(581);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDHResult(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDHResult(584);
constexpr HRESULT DDERR_WRONGMODE = MakeDDHResult(587);
constexpr HRESULT DDERR_IMPLICITLYCREATED = MakeDDHResult(588);

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
constexpr DWORD DDSCL_ALLOWMODEX = 0x40;

// Surface description flags and capabilities.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDPF_RGB = 0x40;

// Blit flags.
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_DDFX = 0x800;
constexpr DWORD DDBLT_KEYSRC = 0x8000;
constexpr DWORD DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x2;
constexpr DWORD DDBLTFX_MIRRORUPDOWN = 0x4;
constexpr DWORD DDFLIP_WAIT = 0x1;
constexpr DWORD DDGFS_ISFLIPDONE = 0x2;
constexpr DWORD DDCKEY_SRCBLT = 0x8;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x800;
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x1;

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
};

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwFillColor;
};

struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
};

struct GUID {
    DWORD Data1;
    WORD Data2, Data3;
    BYTE Data4[8];
};
// The emulation-only driver (its software path is the only one here).
#define DDCREATE_EMULATIONONLY (reinterpret_cast<GUID*>(2))

class IDirectDrawSurface3;
class IDirectDraw2;

// 256 entries of red, green, blue and flags.
class IDirectDrawPalette {
public:
    static constexpr DWORD kEntries = 256;
    ULONG AddRef();
    ULONG Release();
    HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) const;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries);
    const PALETTEENTRY* Entries() const { return m_entries; }

private:
    friend class IDirectDraw2;
    explicit IDirectDrawPalette(const PALETTEENTRY* entries);
    ~IDirectDrawPalette() = default;

    PALETTEENTRY m_entries[kEntries];
    ULONG m_nRefs = 1;
};

class IDirectDrawClipper {
public:
    HRESULT SetHWnd(DWORD flags, HWND window);
    ULONG Release();
    HWND m_hWindow = nullptr;
};

// One memory surface. Pixels are packed rows of 1 to 4 bytes a pixel with the
// pitch rounded to 4 bytes. The primary surface presents itself to the window
// at every blit or flip, and tells the presenter when a flip left its pixels
// as they were last presented.
class IDirectDrawSurface3 {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event);
    HRESULT Unlock(void* bits);
    HRESULT Blt(RECT* destRect, IDirectDrawSurface3* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface3* source, RECT* sourceRect, DWORD flags);
    HRESULT Flip(IDirectDrawSurface3* target, DWORD flags);
    HRESULT GetFlipStatus(DWORD flags);
    HRESULT IsLost();
    HRESULT Restore();
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT GetCaps(DDSCAPS* caps);
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc);
    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface3** out);
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    // The palette an 8-bit surface is drawn through (null detaches); the
    // surface holds a reference.
    HRESULT SetPalette(IDirectDrawPalette* palette);
    HRESULT GetPalette(IDirectDrawPalette** out);

    // Direct access for the presenter and the tests.
    DWORD Width() const { return m_nWidth; }
    DWORD Height() const { return m_nHeight; }
    DWORD BitCount() const { return m_nBpp; }
    DWORD Pitch() const { return m_nPitch; }
    BYTE* Pixels() { return m_pBits; }
    const BYTE* Pixels() const { return m_pBits; }
    bool HasColorKey() const { return m_bHasKey; }
    DWORD ColorKey() const { return m_nKey; }
    const IDirectDrawPalette* Palette() const { return m_pPalette; }

private:
    friend class IDirectDraw2;
    IDirectDrawSurface3(IDirectDraw2* owner, DWORD width, DWORD height, DWORD bpp, DWORD caps);
    ~IDirectDrawSurface3();
    void PresentIfPrimary(bool unchanged = false);
    // A screen rectangle of the window's client area in the picture of a
    // primary under a clipper: moved by the client's origin and cut to size.
    RECT ClientToPicture(const RECT& screen) const;

    IDirectDraw2* m_pOwner;
    DWORD m_nWidth;
    DWORD m_nHeight;
    DWORD m_nBpp;
    DWORD m_nPitch;
    DWORD m_nCaps;
    size_t PixelBytes() const { return static_cast<size_t>(m_nPitch) * m_nHeight; }
    CZeroedBuffer m_storage;  // the pixels start at the first 64-byte boundary
    BYTE* m_pBits = nullptr;
    IDirectDrawSurface3* m_pBackBuffer = nullptr;  // of a flipping primary
    IDirectDrawSurface3* m_pFront = nullptr;       // of a back buffer: its primary
    ULONG m_nRefs = 1;
    bool m_bHasKey = false;
    DWORD m_nKey = 0;
    int m_nLocks = 0;
    DWORD m_nModeSerial;  // the display mode it was made in
    bool m_bLost = false;
    bool m_bClipped = false;  // a primary bound to its window by a clipper
    bool m_bAsPresented = false;  // a primary whose pixels are those it last presented
    IDirectDrawPalette* m_pPalette = nullptr;
    friend void DDrawLoseSurfaces(bool wrongMode);
};

using IDirectDrawSurface = IDirectDrawSurface3;
using EnumModesCallback = HRESULT (*)(DDSURFACEDESC* desc, void* context);
constexpr HRESULT DDENUMRET_OK = 1;

class IDirectDraw2 {
public:
    ULONG AddRef();
    ULONG Release();
    // Hands this object out again (the engine asks for the second interface).
    HRESULT QueryInterface(IDirectDraw2** out);
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate, DWORD flags);
    HRESULT RestoreDisplayMode();
    HRESULT GetDisplayMode(DDSURFACEDESC* desc);
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, void* context, EnumModesCallback callback);
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface3** out, void* outer);
    HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);
    // Only 256-entry palettes (DDPCAPS_8BIT) are made.
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out, void* outer);
    // Memory surfaces have no beam to wait for: answers at once.
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event);

    DWORD DisplayBitCount() const { return m_nModeBpp ? m_nModeBpp : DesktopBitCount(); }
    static DWORD DesktopBitCount();
    HWND Window() const { return m_hWindow; }
    bool IsFullScreen() const { return (m_nCooperative & DDSCL_FULLSCREEN) != 0; }
    DWORD ModeSerial() const { return m_nModeSerial; }

private:
    friend HRESULT DirectDrawCreate(GUID* driver, IDirectDraw2** out, void* outer);
    friend class IDirectDrawSurface3;
    IDirectDraw2() = default;
    ~IDirectDraw2();

    ULONG m_nRefs = 1;
    HWND m_hWindow = nullptr;
    DWORD m_nCooperative = 0;
    DWORD m_nModeWidth = 0;
    DWORD m_nModeHeight = 0;
    DWORD m_nModeBpp = 0;  // 0: the desktop's
    DWORD m_nModeSerial = 1;
    IDirectDrawSurface3* m_pPrimary = nullptr;
};
using IDirectDraw = IDirectDraw2;

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw2** out, void* outer);

// The pixel format of a depth: 16 bits is 5-6-5, 24 and 32 bits are 8-8-8.
DDPIXELFORMAT DDrawPixelFormat(DWORD bpp);

// The desktop's depth (32 unless set to 16 or 8): a window's surfaces take
// it. An 8-bit primary is shown through its palette.
void DDrawSetDesktopBitCount(DWORD bpp);

// Test hooks.
enum class DDrawStep { Create, QueryInterface, CooperativeLevel, SetDisplayMode, GetDisplayMode, CreateSurface };
// The next call of that step answers the code (0 clears).
void DDrawFailNext(DDrawStep step, HRESULT code);
// Every surface alive answers DDERR_SURFACELOST until restored; with
// wrongMode they count as made in another display mode, so restoring answers
// DDERR_WRONGMODE.
void DDrawLoseSurfaces(bool wrongMode);
void DDrawResetTestHooks();
// The last frame presented (800 by 600 of XRGB8888 whatever the depth), read
// back from the window where there is one, else from the primary surface.
bool DDrawReadPresentedFrame(std::vector<DWORD>& pixels, DWORD& width, DWORD& height);
// Number of frames presented since start.
DWORD DDrawPresentCount();
// Number of those drawn into the window (or kept without one): a flip that
// changed nothing is not drawn again while the window still shows it.
DWORD DDrawShownCount();
// Called with the primary surface after each present, the pieces of a wipe
// and the steps of a fade included (empty: none).
void DDrawSetPresentHookForTests(std::function<void(const IDirectDrawSurface3& primary)> hook);
// A pixel of a surface as XRGB8888, whatever its depth.
DWORD DDrawSurfacePixel(const IDirectDrawSurface3& surface, DWORD x, DWORD y);
