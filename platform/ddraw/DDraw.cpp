// The DirectDraw object of the stand-in: cooperative level (window or SDL's
// desktop full screen), the fixed list of display modes, surface creation and
// the test hooks.
#include "platform/ddraw/DDraw.h"

#include <cstring>

#include "platform/ddraw/SdlPresenter.h"
#include "platform/win32/Window.h"

namespace {

// Depth used while no display mode is set. DisplayBitCount reads it at each call, so a change
// reaches later surfaces, while those already made keep their own depth.
DWORD g_nDesktopBpp = 32;
// One slot for each DDrawStep, indexed by its value, so a new step needs a larger array. Zero
// (DD_OK) means no failure is waiting.
HRESULT g_aFailNext[6] = {};

struct Mode {
    DWORD width, height, bpp;
};
// Kept in ascending order because EnumDisplayModes walks it backwards to offer the largest first.
// SetDisplayMode accepts exactly these combinations.
const Mode kModes[] = {{640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}};

// Reads and clears the slot in one go, so a planned failure hits one call and the next one
// proceeds. Callers test the result as a condition, which works because DD_OK is zero.
HRESULT TakeFailure(DDrawStep step)
{
    HRESULT& slot = g_aFailNext[static_cast<int>(step)];
    HRESULT code = slot;
    slot = DD_OK;
    return code;
}

}  // namespace

DDPIXELFORMAT DDrawPixelFormat(DWORD bpp)
{
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = bpp;
    // The masks match the packing in PalettePixels: at 16 bits red takes the top 5 bits, green the
    // next 6 and blue the low 5. At 8 bits they stay zero, since the pixels are palette indices.
    if (bpp == 16) {
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else if (bpp == 24 || bpp == 32) {
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
    }
    return format;
}

// Any depth other than 8 or 16 becomes 32, so asking for 24 gives 32.
void DDrawSetDesktopBitCount(DWORD bpp) { g_nDesktopBpp = (bpp == 16 || bpp == 8) ? bpp : 32; }

DWORD IDirectDraw2::DesktopBitCount() { return g_nDesktopBpp; }

void DDrawFailNext(DDrawStep step, HRESULT code) { g_aFailNext[static_cast<int>(step)] = code; }

void DDrawResetTestHooks()
{
    // Clears just the planned failures; the desktop depth and the present hook stay as they were
    // set.
    for (HRESULT& code : g_aFailNext)
        code = DD_OK;
}

bool DDrawReadPresentedFrame(std::vector<DWORD>& pixels, DWORD& width, DWORD& height)
{
    return CSdlPresenter::Get().ReadBack(pixels, width, height);
}

DWORD DDrawPresentCount() { return CSdlPresenter::Get().PresentCount(); }

DWORD DDrawShownCount() { return CSdlPresenter::Get().ShownCount(); }

void DDrawSetPresentHookForTests(std::function<void(const IDirectDrawSurface3& primary)> hook)
{
    CSdlPresenter::Get().SetPresentHook(std::move(hook));
}

// The driver argument is never dereferenced, which matters because DDCREATE_EMULATIONONLY is a
// small number cast to a pointer. The caller receives the object with one reference.
HRESULT DirectDrawCreate(GUID* /*driver*/, IDirectDraw2** out, void* /*outer*/)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT failure = TakeFailure(DDrawStep::Create))
        return failure;
    *out = new IDirectDraw2();
    return DD_OK;
}

IDirectDraw2::~IDirectDraw2() = default;

ULONG IDirectDraw2::AddRef() { return ++m_nRefs; }

ULONG IDirectDraw2::Release()
{
    // The count goes into a local because the member is gone after the delete. Each surface holds
    // a reference to this object, so zero is reached only once its surfaces are destroyed.
    ULONG left = --m_nRefs;
    if (left == 0) {
        if (IsFullScreen())
            CSdlPresenter::Get().SetFullScreen(m_hWindow, false);
        delete this;
    }
    return left;
}

HRESULT IDirectDraw2::QueryInterface(IDirectDraw2** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT failure = TakeFailure(DDrawStep::QueryInterface))
        return failure;
    // Both interfaces are the same object with one shared count, so each successful query needs
    // its own Release.
    AddRef();
    *out = this;
    return DD_OK;
}

HRESULT IDirectDraw2::SetCooperativeLevel(HWND window, DWORD flags)
{
    if (HRESULT failure = TakeFailure(DDrawStep::CooperativeLevel))
        return failure;
    // Refused before anything is stored, so a bad request leaves the earlier window and level in
    // force.
    if ((flags & DDSCL_FULLSCREEN) && !(flags & DDSCL_EXCLUSIVE))
        return DDERR_INVALIDPARAMS;
    m_hWindow = window;
    m_nCooperative = flags;
    // The display mode is not touched here: a mode set earlier stays in the members until
    // RestoreDisplayMode clears it.
    CSdlPresenter::Get().SetFullScreen(window, (flags & DDSCL_FULLSCREEN) != 0);
    return DD_OK;
}

HRESULT IDirectDraw2::SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD /*refreshRate*/, DWORD /*flags*/)
{
    if (HRESULT failure = TakeFailure(DDrawStep::SetDisplayMode))
        return failure;
    if (!IsFullScreen())
        return DDERR_NOEXCLUSIVEMODE;
    for (const Mode& mode : kModes) {
        if (mode.width == width && mode.height == height && mode.bpp == bpp) {
            m_nModeWidth = width;
            m_nModeHeight = height;
            m_nModeBpp = bpp;
            // Surfaces remember the serial they were made under. After a change, a lost surface
            // from before answers DDERR_WRONGMODE to Restore and has to be created again. Setting
            // the same mode again counts as a change too.
            ++m_nModeSerial;
            return DD_OK;
        }
    }
    return DDERR_INVALIDMODE;
}

HRESULT IDirectDraw2::RestoreDisplayMode()
{
    // Zero means no mode: the size then comes from the system metrics and the depth from the
    // desktop setting.
    m_nModeWidth = m_nModeHeight = m_nModeBpp = 0;
    ++m_nModeSerial;
    return DD_OK;
}

HRESULT IDirectDraw2::GetDisplayMode(DDSURFACEDESC* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    if (HRESULT failure = TakeFailure(DDrawStep::GetDisplayMode))
        return failure;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(*desc);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc->dwWidth = m_nModeWidth ? m_nModeWidth : static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN));
    desc->dwHeight = m_nModeHeight ? m_nModeHeight : static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN));
    desc->ddpfPixelFormat = DDrawPixelFormat(DisplayBitCount());
    return DD_OK;
}

HRESULT IDirectDraw2::EnumDisplayModes(DWORD /*flags*/, DDSURFACEDESC* /*filter*/, void* context,
                                       EnumModesCallback callback)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // Offered largest first, as a driver might: the engine sorts them itself.
    for (int i = static_cast<int>(std::size(kModes)) - 1; i >= 0; --i) {
        // The description lives only for this one callback, so the callback must copy what it
        // wants to keep. Stopping early still answers DD_OK.
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = kModes[i].width;
        desc.dwHeight = kModes[i].height;
        desc.ddpfPixelFormat = DDrawPixelFormat(kModes[i].bpp);
        if (callback(&desc, context) != DDENUMRET_OK)
            break;
    }
    return DD_OK;
}

HRESULT IDirectDraw2::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface3** out, void* /*outer*/)
{
    if (!desc || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT failure = TakeFailure(DDrawStep::CreateSurface))
        return failure;
    // Capabilities count only when their flag is set; without it the request is treated as a plain
    // off-screen surface.
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (m_pPrimary)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        // The primary is the game's picture: the size asked for, else the
        // display mode's in full screen or the client area's in a window.
        DWORD width = m_nModeWidth;
        DWORD height = m_nModeHeight;
        if ((desc->dwFlags & DDSD_WIDTH) && (desc->dwFlags & DDSD_HEIGHT) && desc->dwWidth && desc->dwHeight) {
            width = desc->dwWidth;
            height = desc->dwHeight;
        } else if (!IsFullScreen() || !width) {
            RECT client{0, 0, 800, 600};
            // A client rectangle starts at 0,0, so right and bottom are its width and height. An
            // empty client area falls back to 800 by 600.
            if (m_hWindow && GetClientRect(m_hWindow, &client) && client.right > 0 && client.bottom > 0) {
                width = static_cast<DWORD>(client.right);
                height = static_cast<DWORD>(client.bottom);
            } else {
                width = 800;
                height = 600;
            }
        }
        const bool flipping = (caps & DDSCAPS_FLIP) != 0;
        // Checked before anything is allocated. A flipping primary needs full screen and at least
        // one back buffer, and exactly one is made whatever the count.
        if (flipping && (!IsFullScreen() || !(desc->dwFlags & DDSD_BACKBUFFERCOUNT) || desc->dwBackBufferCount < 1))
            return DDERR_INVALIDCAPS;
        auto* primary = new IDirectDrawSurface3(this, width, height, DisplayBitCount(), caps | DDSCAPS_FRONTBUFFER);
        if (flipping) {
            // The primary owns this reference and releases it in its destructor;
            // GetAttachedSurface hands out further ones.
            primary->m_pBackBuffer =
                new IDirectDrawSurface3(this, width, height, DisplayBitCount(), DDSCAPS_BACKBUFFER | DDSCAPS_FLIP);
            // A plain back link without a reference, since counting both ways would keep the pair
            // alive forever. The primary's destructor clears it.
            primary->m_pBackBuffer->m_pFront = primary;
        }
        // Not counted either: the surface's destructor resets it, after which a new primary may be
        // created.
        m_pPrimary = primary;
        *out = primary;
        return DD_OK;
    }
    if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth < 1 || desc->dwHeight < 1)
        return DDERR_INVALIDPARAMS;
    if (desc->dwWidth > 16384 || desc->dwHeight > 16384)
        return DDERR_TOOBIGSIZE;
    DWORD bpp = DisplayBitCount();
    // Only the bit count of the requested format is used; its masks are ignored.
    if (desc->dwFlags & DDSD_PIXELFORMAT)
        bpp = desc->ddpfPixelFormat.dwRGBBitCount;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return DDERR_INVALIDPIXELFORMAT;
    // Swaps the requested memory kind for system memory. For example, off-screen plain with video
    // memory, 0x4040, is stored as 0x840.
    DWORD memory = caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY);
    // Everything lives in system memory here.
    *out = new IDirectDrawSurface3(this, desc->dwWidth, desc->dwHeight, bpp,
                                   (caps & ~memory) | DDSCAPS_SYSTEMMEMORY);
    return DD_OK;
}

HRESULT IDirectDraw2::GetCaps(DDCAPS* driver, DDCAPS* emulation)
{
    for (DDCAPS* caps : {driver, emulation})
        if (caps) {
            // The caller's size survives the clearing; everything else reads zero, so no hardware
            // abilities or video memory are reported. Either pointer may be null.
            const DWORD size = caps->dwSize;
            std::memset(caps, 0, sizeof(*caps));
            caps->dwSize = size;
        }
    return DD_OK;
}

HRESULT IDirectDraw2::CreateClipper(DWORD /*flags*/, IDirectDrawClipper** out, void* /*outer*/)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = new IDirectDrawClipper();
    return DD_OK;
}

HRESULT IDirectDrawClipper::SetHWnd(DWORD /*flags*/, HWND window)
{
    m_hWindow = window;
    return DD_OK;
}

ULONG IDirectDrawClipper::Release()
{
    // There is no count, so the first Release destroys the clipper. A surface keeps only the fact
    // that it was given one, not the pointer.
    delete this;
    return 0;
}

IDirectDrawPalette::IDirectDrawPalette(const PALETTEENTRY* entries)
{
    // Copies all 256 entries, so the caller must supply a full table.
    std::memcpy(m_entries, entries, sizeof(m_entries));
}

ULONG IDirectDrawPalette::AddRef() { return ++m_nRefs; }

ULONG IDirectDrawPalette::Release()
{
    const ULONG left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IDirectDrawPalette::GetEntries(DWORD /*flags*/, DWORD start, DWORD count, PALETTEENTRY* entries) const
{
    // Start is checked first so that the subtraction cannot wrap, and comparing this way avoids
    // overflow in start + count. From start 250, a count of 6 passes and 7 is refused.
    if (!entries || start >= kEntries || count > kEntries - start)
        return DDERR_INVALIDPARAMS;
    std::memcpy(entries, m_entries + start, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

HRESULT IDirectDrawPalette::SetEntries(DWORD /*flags*/, DWORD start, DWORD count, const PALETTEENTRY* entries)
{
    if (!entries || start >= kEntries || count > kEntries - start)
        return DDERR_INVALIDPARAMS;
    // A move rather than a copy, because the source may overlap this same table through Entries().
    // Blt builds its colour table anew for each palette blit, so later blits use the new colours
    // while pixels already drawn stay.
    std::memmove(m_entries + start, entries, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

HRESULT IDirectDraw2::CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                                    void* /*outer*/)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!entries || !(flags & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    *out = new IDirectDrawPalette(entries);
    return DD_OK;
}

HRESULT IDirectDraw2::WaitForVerticalBlank(DWORD /*flags*/, HANDLE /*event*/) { return DD_OK; }
