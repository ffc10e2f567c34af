// The stand-in's memory surfaces and their blits: colour fill, copies with
// and without a source colour key, mirrored and stretched copies, 8-bit
// sources drawn through their palette, BltFast, flipping, locking, and loss
// and restoration.
#include <algorithm>
#include <cstring>
#include <set>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/PixelAccess.h"
#include "platform/ddraw/SdlPresenter.h"
#include "platform/win32/Window.h"
#include "platform/win32/ProcessLifetime.h"

namespace {

// Every surface alive, for the loss hook.
std::set<IDirectDrawSurface3*>& LiveSurfaces()
{
    return ProcessLifetime<std::set<IDirectDrawSurface3*>>();
}

// The bits that a colour key compares: at 32 bits the unused byte is ignored.
template <int N>
constexpr DWORD KeyMask()
{
    return N == 4 ? 0x00FFFFFFu : N == 3 ? 0x00FFFFFFu : N == 2 ? 0xFFFFu : 0xFFu;
}

struct BlitJob {
    BYTE* dst;
    LONG dstPitch;
    const BYTE* src;
    LONG srcPitch;
    LONG dw, dh;  // destination size
    LONG sw, sh;  // source size
    bool mirrorX, mirrorY, keyed;
    DWORD key;
};

// One row of 16- or 32-bit pixels filled with a repeated 32-bit pattern.
void FillPattern(BYTE* dst, size_t bytes, uint32_t pattern)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i wide = _mm_set1_epi32(static_cast<int>(pattern));
    for (; i + 16 <= bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), wide);
#endif
    for (; i + 4 <= bytes; i += 4)
        std::memcpy(dst + i, &pattern, 4);
    if (i < bytes)
        std::memcpy(dst + i, &pattern, bytes - i);
}

template <int N>
void FillRows(BYTE* dst, LONG pitch, LONG w, LONG h, DWORD color)
{
    for (LONG y = 0; y < h; ++y, dst += pitch) {
        if constexpr (N == 4) {
            FillPattern(dst, static_cast<size_t>(w) * 4, color);
        } else if constexpr (N == 2) {
            FillPattern(dst, static_cast<size_t>(w) * 2, (color & 0xFFFF) | (color << 16));
        } else if constexpr (N == 1) {
            std::memset(dst, static_cast<int>(color & 0xFF), static_cast<size_t>(w));
        } else {
            for (LONG x = 0; x < w; ++x)
                StorePixel<N>(dst + x * N, color);
        }
    }
}

// One row of a large copy: stores that bypass the cache where the rows are
// aligned, since a whole frame does not stay in it anyway.
void CopyRowStreaming(BYTE* dst, const BYTE* src, size_t bytes)
{
    size_t i = 0;
#ifdef __SSE2__
    if (reinterpret_cast<uintptr_t>(dst) % 16 == 0) {
        for (; i + 64 <= bytes; i += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 48), d);
        }
    }
#endif
    std::memcpy(dst + i, src + i, bytes - i);
}

// One keyed row of 16- or 32-bit pixels: where the source is not the key it
// replaces the destination, 16 bytes at a time where SSE2 is there.
template <int N>
void KeyedRow(const BYTE* src, BYTE* dst, LONG width, DWORD key)
{
    using Pixel = std::conditional_t<N == 4, uint32_t, uint16_t>;
    constexpr DWORD mask = KeyMask<N>();
    LONG x = 0;
#ifdef __SSE2__
    constexpr LONG perVector = 16 / N;
    const __m128i keyVector = N == 4 ? _mm_set1_epi32(static_cast<int>(key)) : _mm_set1_epi16(static_cast<short>(key));
    const __m128i maskVector = N == 4 ? _mm_set1_epi32(static_cast<int>(mask)) : _mm_set1_epi16(-1);
    for (; x + perVector <= width; x += perVector) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * N));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x * N));
        const __m128i masked = _mm_and_si128(s, maskVector);
        const __m128i isKey = N == 4 ? _mm_cmpeq_epi32(masked, keyVector) : _mm_cmpeq_epi16(masked, keyVector);
        const __m128i out = _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * N), out);
    }
#endif
    for (; x < width; ++x) {
        Pixel v;
        std::memcpy(&v, src + x * N, N);
        if ((v & mask) != key)
            std::memcpy(dst + x * N, &v, N);
    }
}

// Same-size keyed copy, the sprite path.
template <int N>
void KeyedRows(const BlitJob& j)
{
    const DWORD key = j.key & KeyMask<N>();
    const BYTE* src = j.src;
    BYTE* dst = j.dst;
    for (LONG y = 0; y < j.dh; ++y, src += j.srcPitch, dst += j.dstPitch) {
        if constexpr (N == 4 || N == 2) {
            KeyedRow<N>(src, dst, j.dw, key);
        } else {
            for (LONG x = 0; x < j.dw; ++x) {
                const DWORD v = LoadPixel<N>(src + x * N);
                if ((v & KeyMask<N>()) != key)
                    StorePixel<N>(dst + x * N, v);
            }
        }
    }
}

// Nearest sampling of the source rectangle onto the destination, mirrored
// on request; fetch gives the pixel to store for a source row and column,
// or false for a key pixel.
template <int N, class Fetch>
void SampleRows(const BlitJob& j, Fetch fetch)
{
    for (LONG y = 0; y < j.dh; ++y) {
        LONG sy = static_cast<LONG>(static_cast<int64_t>(y) * j.sh / j.dh);
        if (j.mirrorY)
            sy = j.sh - 1 - sy;
        const BYTE* src = j.src + sy * j.srcPitch;
        BYTE* dst = j.dst + y * j.dstPitch;
        for (LONG x = 0; x < j.dw; ++x) {
            LONG sx = static_cast<LONG>(static_cast<int64_t>(x) * j.sw / j.dw);
            if (j.mirrorX)
                sx = j.sw - 1 - sx;
            DWORD v;
            if (fetch(src, sx, v))
                StorePixel<N>(dst + x * N, v);
        }
    }
}

// Mirrored or stretched copies, with or without the key.
template <int N>
void GeneralRows(const BlitJob& j)
{
    const DWORD key = j.key & KeyMask<N>();
    SampleRows<N>(j, [&](const BYTE* row, LONG sx, DWORD& v) {
        v = LoadPixel<N>(row + sx * N);
        return !j.keyed || (v & KeyMask<N>()) != key;
    });
}

// An 8-bit source through its palette: each index becomes the destination
// pixel of its entry; the key compares indices.
template <int N>
void PaletteRows(const BlitJob& j, const DWORD* pixelOfIndex)
{
    const DWORD key = j.key & 0xFFu;
    SampleRows<N>(j, [&](const BYTE* row, LONG sx, DWORD& v) {
        const BYTE index = row[sx];
        v = pixelOfIndex[index];
        return !j.keyed || index != key;
    });
}

// The destination pixels of a palette's entries at 16 (5-6-5), 24 or 32 bits.
void PalettePixels(const IDirectDrawPalette& palette, DWORD bpp, DWORD* out)
{
    for (DWORD i = 0; i < IDirectDrawPalette::kEntries; ++i) {
        const PALETTEENTRY& e = palette.Entries()[i];
        out[i] = bpp == 16 ? static_cast<DWORD>(((e.peRed >> 3) << 11) | ((e.peGreen >> 2) << 5) | (e.peBlue >> 3))
                           : static_cast<DWORD>((e.peRed << 16) | (e.peGreen << 8) | e.peBlue);
    }
}

template <int N>
void RunBlit(const BlitJob& j)
{
    const bool sameSize = j.dw == j.sw && j.dh == j.sh;
    if (sameSize && !j.mirrorX && !j.mirrorY) {
        if (j.keyed) {
            KeyedRows<N>(j);
        } else {
            const size_t rowBytes = static_cast<size_t>(j.dw) * N;
            const BYTE* srcEnd = j.src + static_cast<size_t>(j.sh - 1) * j.srcPitch + rowBytes;
            const BYTE* dstEnd = j.dst + static_cast<size_t>(j.dh - 1) * j.dstPitch + rowBytes;
            if (j.dst >= srcEnd || j.src >= dstEnd) {
                const bool large = rowBytes * static_cast<size_t>(j.dh) >= (1u << 20);
                for (LONG y = 0; y < j.dh; ++y) {
                    if (large)
                        CopyRowStreaming(j.dst + y * j.dstPitch, j.src + y * j.srcPitch, rowBytes);
                    else
                        std::memcpy(j.dst + y * j.dstPitch, j.src + y * j.srcPitch, rowBytes);
                }
#ifdef __SSE2__
                if (large)
                    _mm_sfence();
#endif
                return;
            }
            // Within one surface: bottom first when copying downwards.
            const bool backwards = j.dst > j.src;
            for (LONG i = 0; i < j.dh; ++i) {
                const LONG y = backwards ? j.dh - 1 - i : i;
                std::memmove(j.dst + y * j.dstPitch, j.src + y * j.srcPitch, static_cast<size_t>(j.dw) * N);
            }
        }
        return;
    }
    GeneralRows<N>(j);
}

void DispatchBlit(DWORD bytesPerPixel, const BlitJob& job)
{
    switch (bytesPerPixel) {
    case 1: RunBlit<1>(job); break;
    case 2: RunBlit<2>(job); break;
    case 3: RunBlit<3>(job); break;
    default: RunBlit<4>(job); break;
    }
}

// Whether the blit is a plain copy whose destination already holds every
// pixel it would write.
bool CopiesWhatIsThere(DWORD bytesPerPixel, const BlitJob& job)
{
    if (job.dw != job.sw || job.dh != job.sh || job.mirrorX || job.mirrorY || job.keyed)
        return false;
    const size_t rowBytes = static_cast<size_t>(job.dw) * bytesPerPixel;
    for (LONG y = 0; y < job.dh; ++y)
        if (std::memcmp(job.dst + static_cast<ptrdiff_t>(y) * job.dstPitch,
                        job.src + static_cast<ptrdiff_t>(y) * job.srcPitch, rowBytes) != 0)
            return false;
    return true;
}

bool Inside(const RECT& r, DWORD width, DWORD height)
{
    return r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top && r.right <= static_cast<LONG>(width) &&
           r.bottom <= static_cast<LONG>(height);
}

}  // namespace

void DDrawLoseSurfaces(bool wrongMode)
{
    for (IDirectDrawSurface3* surface : LiveSurfaces()) {
        surface->m_bLost = true;
        if (wrongMode)
            surface->m_nModeSerial = 0;
    }
}

IDirectDrawSurface3::IDirectDrawSurface3(IDirectDraw2* owner, DWORD width, DWORD height, DWORD bpp, DWORD caps)
    : m_pOwner(owner), m_nWidth(width), m_nHeight(height), m_nBpp(bpp), m_nCaps(caps),
      m_nModeSerial(owner->ModeSerial())
{
    m_pOwner->AddRef();
    m_nPitch = (width * (bpp / 8) + 3) & ~3u;
    // Rows start on a 64-byte boundary, and surfaces at staggered page
    // offsets, so that copying between two big surfaces does not make their
    // loads and stores collide on the same cache sets.
    static unsigned serial = 0;
    const size_t stagger = (serial++ % 16) * 256;
    // Zeroed pages cost nothing until drawn on: a display's three full-screen
    // surfaces would otherwise be written over once before the first frame.
    m_storage = MakeZeroedBuffer(PixelBytes() + 64 + stagger);
    const uintptr_t start = reinterpret_cast<uintptr_t>(m_storage.get());
    m_pBits = reinterpret_cast<BYTE*>(m_storage.get()) + ((64 - start % 64) % 64) + stagger;
    LiveSurfaces().insert(this);
}

IDirectDrawSurface3::~IDirectDrawSurface3()
{
    LiveSurfaces().erase(this);
    if (m_pPalette)
        m_pPalette->Release();
    if (m_pBackBuffer) {
        m_pBackBuffer->m_pFront = nullptr;
        m_pBackBuffer->Release();
    }
    if (m_pOwner->m_pPrimary == this)
        m_pOwner->m_pPrimary = nullptr;
    m_pOwner->Release();
}

ULONG IDirectDrawSurface3::AddRef() { return ++m_nRefs; }

ULONG IDirectDrawSurface3::Release()
{
    ULONG left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IDirectDrawSurface3::IsLost() { return m_bLost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface3::Restore()
{
    if (!m_bLost)
        return DD_OK;
    if (m_pFront) {
        // A flip chain's back buffer comes back with its primary.
        if (m_pFront->m_bLost)
            return DDERR_IMPLICITLYCREATED;
        m_bLost = false;
        return DDERR_IMPLICITLYCREATED;
    }
    if (m_nModeSerial != m_pOwner->ModeSerial())
        return DDERR_WRONGMODE;
    m_bLost = false;
    m_bAsPresented = false;
    std::memset(m_pBits, 0, PixelBytes());  // the pixels are gone
    if (m_pBackBuffer) {
        m_pBackBuffer->m_bLost = false;
        std::memset(m_pBackBuffer->m_pBits, 0, m_pBackBuffer->PixelBytes());
    }
    return DD_OK;
}

HRESULT IDirectDrawSurface3::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD /*flags*/, HANDLE /*event*/)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    if (m_bLost)
        return DDERR_SURFACELOST;
    RECT full{0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)};
    const RECT r = rect ? *rect : full;
    if (!Inside(r, m_nWidth, m_nHeight))
        return DDERR_INVALIDRECT;
    GetSurfaceDesc(desc);
    m_bAsPresented = false;  // the caller may write any pixel
    desc->lpSurface = m_pBits + static_cast<size_t>(r.top) * m_nPitch + static_cast<size_t>(r.left) * (m_nBpp / 8);
    ++m_nLocks;
    return DD_OK;
}

HRESULT IDirectDrawSurface3::Unlock(void* /*bits*/)
{
    if (m_nLocks == 0)
        return DDERR_NOTLOCKED;
    --m_nLocks;
    m_bAsPresented = false;  // what was written while it was locked
    return DD_OK;
}

HRESULT IDirectDrawSurface3::GetSurfaceDesc(DDSURFACEDESC* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(*desc);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = m_nWidth;
    desc->dwHeight = m_nHeight;
    desc->lPitch = static_cast<LONG>(m_nPitch);
    desc->ddpfPixelFormat = DDrawPixelFormat(m_nBpp);
    desc->ddsCaps.dwCaps = m_nCaps;
    return DD_OK;
}

HRESULT IDirectDrawSurface3::GetCaps(DDSCAPS* caps)
{
    if (!caps)
        return DDERR_INVALIDPARAMS;
    caps->dwCaps = m_nCaps;
    return DD_OK;
}

HRESULT IDirectDrawSurface3::SetColorKey(DWORD /*flags*/, DDCOLORKEY* key)
{
    // A key of all bits set means none: a keyed blit of the surface copies every pixel.
    m_bHasKey = key && key->dwColorSpaceLowValue != 0xFFFFFFFFu;
    m_nKey = m_bHasKey ? key->dwColorSpaceLowValue : 0;
    return DD_OK;
}

RECT IDirectDrawSurface3::ClientToPicture(const RECT& screen) const
{
    const RECT full{0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)};
    HWND window = m_pOwner ? m_pOwner->Window() : nullptr;
    POINT origin{0, 0};
    if (!window || !ClientToScreen(window, &origin))
        return full;
    RECT picture{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x, screen.bottom - origin.y};
    picture.left = std::clamp(picture.left, LONG{0}, full.right);
    picture.top = std::clamp(picture.top, LONG{0}, full.bottom);
    picture.right = std::clamp(picture.right, picture.left, full.right);
    picture.bottom = std::clamp(picture.bottom, picture.top, full.bottom);
    return picture;
}

HRESULT IDirectDrawSurface3::SetClipper(IDirectDrawClipper* clipper)
{
    m_bClipped = clipper != nullptr;
    return DD_OK;
}

HRESULT IDirectDrawSurface3::SetPalette(IDirectDrawPalette* palette)
{
    if (palette)
        palette->AddRef();
    if (m_pPalette)
        m_pPalette->Release();
    m_pPalette = palette;
    return DD_OK;
}

HRESULT IDirectDrawSurface3::GetPalette(IDirectDrawPalette** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = m_pPalette;
    if (!m_pPalette)
        return DDERR_NOTFOUND;
    m_pPalette->AddRef();
    return DD_OK;
}

HRESULT IDirectDrawSurface3::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface3** out)
{
    if (!caps || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) || !m_pBackBuffer)
        return DDERR_NOTFOUND;
    m_pBackBuffer->AddRef();
    *out = m_pBackBuffer;
    return DD_OK;
}

void IDirectDrawSurface3::PresentIfPrimary(bool unchanged)
{
    if (!(m_nCaps & DDSCAPS_PRIMARYSURFACE))
        return;
    CSdlPresenter::Get().Present(m_pOwner->Window(), *this, unchanged);
    m_bAsPresented = true;
}

HRESULT IDirectDrawSurface3::Flip(IDirectDrawSurface3* /*target*/, DWORD /*flags*/)
{
    if (!m_pBackBuffer)
        return DDERR_NOTFLIPPABLE;
    if (m_bLost || m_pBackBuffer->m_bLost)
        return DDERR_SURFACELOST;
    // The back buffer keeps its picture, as in a window: the engine puts the
    // background back after every frame anyway. A still screen flips the
    // same picture again and again, which the presenter need not show again.
    const bool unchanged = m_bAsPresented && std::memcmp(m_pBits, m_pBackBuffer->m_pBits, PixelBytes()) == 0;
    if (!unchanged)
        std::memcpy(m_pBits, m_pBackBuffer->m_pBits, PixelBytes());
    PresentIfPrimary(unchanged);
    return DD_OK;
}

// Flip copies and presents at once, so a flip is never still pending.
HRESULT IDirectDrawSurface3::GetFlipStatus(DWORD /*flags*/) { return DD_OK; }

HRESULT IDirectDrawSurface3::Blt(RECT* destRect, IDirectDrawSurface3* source, RECT* sourceRect, DWORD flags,
                                 DDBLTFX* fx)
{
    if (m_bLost || (source && source->m_bLost))
        return DDERR_SURFACELOST;
    const DWORD bytes = m_nBpp / 8;
    RECT full{0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)};
    // A primary under a clipper holds the picture of the window's client area
    // (scaled to the window when it is shown): a screen rectangle of the
    // client area names the same pixels of the picture, cut to its size.
    RECT dst = destRect ? (m_bClipped ? ClientToPicture(*destRect) : *destRect) : full;
    if (!Inside(dst, m_nWidth, m_nHeight))
        return DDERR_INVALIDRECT;
    if (flags & DDBLT_COLORFILL) {
        if (!fx)
            return DDERR_INVALIDPARAMS;
        BYTE* start = m_pBits + static_cast<size_t>(dst.top) * m_nPitch + static_cast<size_t>(dst.left) * bytes;
        const LONG w = dst.right - dst.left, h = dst.bottom - dst.top;
        switch (bytes) {
        case 1: FillRows<1>(start, static_cast<LONG>(m_nPitch), w, h, fx->dwFillColor); break;
        case 2: FillRows<2>(start, static_cast<LONG>(m_nPitch), w, h, fx->dwFillColor); break;
        case 3: FillRows<3>(start, static_cast<LONG>(m_nPitch), w, h, fx->dwFillColor); break;
        default: FillRows<4>(start, static_cast<LONG>(m_nPitch), w, h, fx->dwFillColor); break;
        }
        PresentIfPrimary();
        return DD_OK;
    }
    if (!source)
        return DDERR_INVALIDPARAMS;
    const bool throughPalette = source->m_nBpp == 8 && m_nBpp > 8 && source->m_pPalette;
    if (source->m_nBpp != m_nBpp && !throughPalette)
        return DDERR_INVALIDPIXELFORMAT;
    RECT srcFull{0, 0, static_cast<LONG>(source->m_nWidth), static_cast<LONG>(source->m_nHeight)};
    const RECT src = sourceRect ? *sourceRect : srcFull;
    if (!Inside(src, source->m_nWidth, source->m_nHeight))
        return DDERR_INVALIDRECT;
    const DWORD effects = ((flags & DDBLT_DDFX) && fx) ? fx->dwDDFX : 0;
    BlitJob job{};
    job.dst = m_pBits + static_cast<size_t>(dst.top) * m_nPitch + static_cast<size_t>(dst.left) * bytes;
    job.dstPitch = static_cast<LONG>(m_nPitch);
    job.src = source->m_pBits + static_cast<size_t>(src.top) * source->m_nPitch +
              static_cast<size_t>(src.left) * (source->m_nBpp / 8);
    job.srcPitch = static_cast<LONG>(source->m_nPitch);
    job.dw = dst.right - dst.left;
    job.dh = dst.bottom - dst.top;
    job.sw = src.right - src.left;
    job.sh = src.bottom - src.top;
    job.mirrorX = (effects & DDBLTFX_MIRRORLEFTRIGHT) != 0;
    job.mirrorY = (effects & DDBLTFX_MIRRORUPDOWN) != 0;
    job.keyed = (flags & DDBLT_KEYSRC) && source->m_bHasKey;
    job.key = source->m_nKey;
    if (throughPalette) {
        DWORD pixelOfIndex[IDirectDrawPalette::kEntries];
        PalettePixels(*source->m_pPalette, m_nBpp, pixelOfIndex);
        switch (bytes) {
        case 2: PaletteRows<2>(job, pixelOfIndex); break;
        case 3: PaletteRows<3>(job, pixelOfIndex); break;
        default: PaletteRows<4>(job, pixelOfIndex); break;
        }
        PresentIfPrimary();
        return DD_OK;
    }
    // A window's still screen blits the same picture again and again, which
    // the presenter need not show again.
    const bool unchanged = m_bAsPresented && CopiesWhatIsThere(bytes, job);
    if (!unchanged)
        DispatchBlit(bytes, job);
    PresentIfPrimary(unchanged);
    return DD_OK;
}

HRESULT IDirectDrawSurface3::BltFast(DWORD x, DWORD y, IDirectDrawSurface3* source, RECT* sourceRect, DWORD flags)
{
    if (!source)
        return DDERR_INVALIDPARAMS;
    RECT srcFull{0, 0, static_cast<LONG>(source->m_nWidth), static_cast<LONG>(source->m_nHeight)};
    const RECT src = sourceRect ? *sourceRect : srcFull;
    // BltFast does not clip: the whole rectangle must fit.
    RECT dst{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + (src.right - src.left),
             static_cast<LONG>(y) + (src.bottom - src.top)};
    const bool savedClip = m_bClipped;
    m_bClipped = false;
    RECT srcCopy = src;
    const HRESULT result =
        Blt(&dst, source, &srcCopy, (flags & DDBLTFAST_SRCCOLORKEY) ? DDBLT_KEYSRC : 0, nullptr);
    m_bClipped = savedClip;
    return result;
}
