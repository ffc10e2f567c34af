/*
 * Creates, locks, restores, copies, fills and blends DirectDraw surfaces and converts pictures to
 * their depth. A request is placed in m_desc, and after creation the same field is read back from
 * DirectDraw, so later pixel work uses the real size, pitch and depth. Pixel loops run between
 * Lock and Unlock, while blits, fills and flips go through WithRetry, which tries once more after
 * a successful restore. One channel format and its blend tables serve all surfaces. They are
 * filled from the primary's masks, so a primary has to exist before 16-bit colours are packed,
 * converted or blended.
 */
#include "libs/DDrawMgr/DirSurf.h"

#include <algorithm>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirPal.h"
#include "libs/DDrawMgr/ImageDecoders.h"
#include "libs/core/ByteOrder.h"
#include "libs/core/LogFile.h"

#define REPORT(code) CDDrawMgr::ReportError("Dirsurf", __LINE__, (code))

namespace {

// Written by SetChannelFormat and read by the 16-bit code of every surface. For each channel,
// shift is the lowest bit of its mask (-1 for an empty mask) and loss is the number of low bits an
// 8-bit value gives up.
SChannelFormat g_format;
// [channel][level][d * 32 + s]
std::vector<uint16_t> g_blendTables(3 * kBlendLevels * 1024);

void BuildBlendTables()
{
    const bool is555 = g_format.Is555();
    // The tables work on 5 bits a channel. Green has 6 bits in 565, so its shift goes up by one,
    // from 5 to 6, and the lowest green bit stays zero in a blended pixel.
    const int shifts[3] = {is555 ? 10 : g_format.shift[0], is555 ? 5 : g_format.shift[1] + 1, g_format.shift[2]};
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = std::max(0, shifts[channel]);
        for (int level = 0; level < kBlendLevels; ++level) {
            uint16_t* table = &g_blendTables[(static_cast<size_t>(channel) * kBlendLevels + level) * 1024];
            // The level is the share of d in 32 parts. For level 8, d = 20 and s = 4 the entry is
            // (160 + 96) / 32 = 8, already shifted into its channel's place, so the three lookups
            // can simply be joined.
            for (int d = 0; d < 32; ++d)
                for (int s = 0; s < 32; ++s)
                    table[d * 32 + s] = static_cast<uint16_t>(((d * level + s * (32 - level)) / 32) << shift);
        }
    }
}

int LowestBit(DWORD mask)
{
    // Without this test the loop below would not end for an empty mask.
    if (!mask)
        return -1;
    int bit = 0;
    while (!((mask >> bit) & 1))
        ++bit;
    return bit;
}

int BitCount(DWORD mask)
{
    int count = 0;
    // Each round clears the lowest set bit, so the loop runs once for each bit that is set.
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

bool RectInside(const RECT& r, int width, int height)
{
    // Right and bottom are exclusive, so a rectangle may end exactly at the width or height. Empty
    // and reversed ones are refused.
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height && r.right > r.left &&
           r.bottom > r.top;
}

// One translucent row at 32 bits: per colour byte (s × (255 − level) +
// d × (level + 1)) >> 8, the fourth byte kept, key pixels skipped.
void BlendRow32(uint32_t* d, const uint32_t* s, LONG width, int level, bool keyed, uint32_t key)
{
    // The weights add up to 256, which makes the shift by 8 an exact division. With level 128,
    // source 200 and destination 100: (200 × 127 + 100 × 129) >> 8 = 149.
    const uint32_t srcWeight = static_cast<uint32_t>(255 - level);
    const uint32_t dstWeight = static_cast<uint32_t>(level + 1);
    // The vector loop and the plain loop share x: the first takes groups of four and the second
    // finishes the remaining pixels, or the whole row without SSE2.
    LONG x = 0;
#ifdef __SSE2__
    const __m128i sw = _mm_set1_epi16(static_cast<short>(srcWeight));
    const __m128i dw = _mm_set1_epi16(static_cast<short>(dstWeight));
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keyVector = _mm_set1_epi32(static_cast<int>(key));
    for (; x + 4 <= width; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        // Sums stay below 65536, so unsigned 16-bit lanes hold them exactly.
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), sw),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), dw)), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), sw),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), dw)), 8);
        const __m128i blended = _mm_packus_epi16(lo, hi);
        __m128i out = _mm_or_si128(_mm_and_si128(blended, colour), _mm_andnot_si128(colour, dv));
        if (keyed) {
            // The fourth byte is masked off before the comparison, so the key must arrive with
            // that byte zero, as BltTranslucent passes it. Where the key matches, the destination
            // pixel is put back.
            const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(sv, colour), keyVector);
            out = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
#endif
    for (; x < width; ++x) {
        const uint32_t sv = s[x];
        if (keyed && (sv & 0xFFFFFF) == key)
            continue;
        const uint32_t dv = d[x];
        // Red and blue share one multiply; no lane can carry into the next.
        const uint32_t rb = (((sv & 0xFF00FF) * srcWeight + (dv & 0xFF00FF) * dstWeight) >> 8) & 0xFF00FF;
        const uint32_t g = (((sv & 0x00FF00) * srcWeight + (dv & 0x00FF00) * dstWeight) >> 8) & 0x00FF00;
        d[x] = (dv & 0xFF000000u) | rb | g;
    }
}

// One translucent row at 16 bits: each 5-bit channel becomes
// (d × L + s × (32 − L)) / 32, the blend tables' rule, computed directly.
void BlendRow16(uint16_t* d, const uint16_t* s, LONG width, int tableLevel, bool is565, bool keyed, uint16_t key,
                const uint16_t* red, const uint16_t* green, const uint16_t* blue)
{
    LONG x = 0;
#ifdef __SSE2__
    const int redShift = is565 ? 11 : 10;
    const int greenShift = is565 ? 6 : 5;
    const __m128i five = _mm_set1_epi16(31);
    const __m128i dl = _mm_set1_epi16(static_cast<short>(tableLevel));
    const __m128i sl = _mm_set1_epi16(static_cast<short>(32 - tableLevel));
    const __m128i keyVector = _mm_set1_epi16(static_cast<short>(key));
    auto mix = [&](__m128i dc, __m128i sc) {
        // The largest sum is 31 × 32 = 992, far below the lane's limit, and the shift by 5 is the
        // division by 32.
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dc, dl), _mm_mullo_epi16(sc, sl)), 5);
    };
    for (; x + 8 <= width; x += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i r = mix(_mm_and_si128(_mm_srli_epi16(dv, redShift), five),
                              _mm_and_si128(_mm_srli_epi16(sv, redShift), five));
        const __m128i g = mix(_mm_and_si128(_mm_srli_epi16(dv, greenShift), five),
                              _mm_and_si128(_mm_srli_epi16(sv, greenShift), five));
        const __m128i b = mix(_mm_and_si128(dv, five), _mm_and_si128(sv, five));
        __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, redShift), _mm_slli_epi16(g, greenShift)), b);
        if (keyed) {
            // At 16 bits the whole word is compared, so the key must be in the surface's own pixel
            // layout.
            const __m128i isKey = _mm_cmpeq_epi16(sv, keyVector);
            out = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
#endif
    // The rest of the row goes through the lookup tables. Both ways must follow the same formula,
    // or the last pixels of a row would differ from their neighbours.
    for (; x < width; ++x) {
        if (keyed && s[x] == key)
            continue;
        d[x] = Blend16(d[x], s[x], red, green, blue, is565);
    }
}

// A row of 24-bit pixels (blue first when kBgr) to 32-bit ones: every photo
// and background comes this way, so it has a loop of its own, one four-byte
// read per pixel. The last pixel is read byte by byte: its fourth byte may lie
// past the source.
template <bool kBgr>
void Convert24To32Row(const BYTE* s, BYTE* d, int width)
{
    int x = 0;
    for (; x + 1 < width; ++x, s += 3, d += 4) {
        uint32_t bytes;
        // The read takes one byte of the next pixel as well, which is why the loop stops one pixel
        // early. memcpy also allows any alignment of the source.
        std::memcpy(&bytes, s, 4);
        // Bytes 11 22 33 44 (hex) load as 0x44332211. With blue first the mask leaves 0x332211,
        // stored as 11 22 33 00; with red first the swap and shift give 0x112233, stored as 33 22
        // 11 00.
        const uint32_t pixel = kBgr ? bytes & 0xFFFFFF : __builtin_bswap32(bytes) >> 8;
        std::memcpy(d, &pixel, 4);
    }
    if (x < width) {
        d[0] = kBgr ? s[0] : s[2];
        d[1] = s[1];
        d[2] = kBgr ? s[2] : s[0];
        d[3] = 0;
    }
}

}  // namespace

const SChannelFormat& GetChannelFormat() { return g_format; }

DWORD PackSurfaceColour(int bpp, BYTE r, BYTE g, BYTE b)
{
    // Other depths get the plain 0x00RRGGBB value. At 16 bits in 565, the colour 255, 128, 0
    // becomes 31 << 11 | 32 << 5 = 64512.
    if (bpp != 16)
        return static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | b;
    const BYTE channels[3] = {r, g, b};
    DWORD value = 0;
    // A channel with an empty mask has shift -1 and is left out, as shifting by a negative count
    // is undefined.
    for (int c = 0; c < 3; ++c)
        if (g_format.shift[c] >= 0)
            value |= static_cast<DWORD>((channels[c] >> g_format.loss[c]) << g_format.shift[c]);
    return value;
}

void SetChannelFormat(DWORD redMask, DWORD greenMask, DWORD blueMask)
{
    const DWORD masks[3] = {redMask, greenMask, blueMask};
    for (int i = 0; i < 3; ++i) {
        // For the 565 masks F800, 07E0 and 001F (hex) this gives shifts 11, 5, 0 and losses 3, 2,
        // 3.
        g_format.shift[i] = LowestBit(masks[i]);
        g_format.loss[i] = 8 - BitCount(masks[i]);
    }
    // The tables hold values shifted into place, so they are stale as soon as the format changes
    // and must be rebuilt with it.
    BuildBlendTables();
}

const uint16_t* GetBlendTable(int channel, int level)
{
    // The index is not checked: channel must be 0 to 2 and level below kBlendLevels. The table
    // found has 1024 entries, read at d * 32 + s.
    return &g_blendTables[(static_cast<size_t>(channel) * kBlendLevels + level) * 1024];
}

CDirSurf::~CDirSurf() { Release(); }

void CDirSurf::ReadDescription()
{
    m_desc.dwSize = sizeof(m_desc);
    m_pSurface->GetSurfaceDesc(&m_desc);
    // The address of the pixels holds only while the surface is locked, so it is not kept; Lock
    // returns a fresh one.
    m_desc.lpSurface = nullptr;
    m_nBpp = static_cast<int>(m_desc.ddpfPixelFormat.dwRGBBitCount);
    // Any depth other than 16, 24 or 32 counts as one byte a pixel, which also keeps the division
    // for the pitch below from dividing by zero.
    m_nBytesPerPixel = (m_nBpp == 16 || m_nBpp == 24 || m_nBpp == 32) ? m_nBpp / 8 : 1;
    // These are the bytes of visible pixels in a row. The distance between rows is lPitch, which
    // may be larger, so row loops step by lPitch and copy m_nBytesPerRow.
    m_nBytesPerRow = static_cast<int>(m_desc.dwWidth) * m_nBytesPerPixel;
    m_nPitchPixels = m_desc.lPitch / m_nBytesPerPixel;
    m_rect = RECT{0, 0, static_cast<LONG>(m_desc.dwWidth), static_cast<LONG>(m_desc.dwHeight)};
}

bool CDirSurf::Attach(IDirectDrawSurface3* surface)
{
    if (!surface)
        return false;
    // The object takes over the reference that came with the pointer; Release gives it back later.
    m_pSurface = surface;
    m_bAttached = true;
    ReadDescription();
    return true;
}

bool CDirSurf::Create(CDDrawMgr* mgr, int width, int height, int bpp, DWORD caps)
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = caps;
    // A pixel format is asked for when the depth is given and differs from the display's.
    // Otherwise the surface takes the display's own format, which lets blits to the screen go
    // without conversion.
    if (bpp != 0 && mgr && bpp != mgr->GetDisplayBpp()) {
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bpp);
    }
    m_desc = desc;
    return CreateSurface(mgr);
}

bool CDirSurf::CreateFromDesc(CDDrawMgr* mgr, const DDSURFACEDESC* desc)
{
    // With a null description the one already in m_desc is used again.
    if (desc)
        m_desc = *desc;
    return CreateSurface(mgr);
}

bool CDirSurf::CreateSurface(CDDrawMgr* mgr)
{
    if (!mgr || !mgr->GetDirectDraw())
        return false;
    // The old surface goes before the new one is made, so a failed creation leaves the object
    // without a surface. m_desc is untouched by Release and still holds the request.
    Release();
    DDSURFACEDESC desc = m_desc;
    IDirectDrawSurface3* surface = nullptr;
    HRESULT hr = mgr->GetDirectDraw()->CreateSurface(&desc, &surface, nullptr);
    if (FAILED(hr)) {
        REPORT(hr);
        return false;
    }
    m_pSurface = surface;
    m_bAttached = false;
    // Replaces the request in m_desc with what DirectDraw really made, including the pitch and the
    // pixel format that the request may have left open.
    ReadDescription();
    return true;
}

void CDirSurf::Release()
{
    // An attached surface was handed out with a reference of its own too.
    if (m_pSurface)
        m_pSurface->Release();
    m_pSurface = nullptr;
    // The restore callback goes with the surface. As CreateSurface calls Release first, a callback
    // has to be set after the creation, and again after Recreate.
    m_pfnRestore = nullptr;
}

bool CDirSurf::IsValid() const { return m_pSurface && m_desc.dwWidth > 0 && m_desc.dwHeight > 0; }

bool CDirSurf::IsSystemMemory() const
{
    DDSCAPS caps{};
    return m_pSurface && SUCCEEDED(m_pSurface->GetCaps(&caps)) && (caps.dwCaps & DDSCAPS_SYSTEMMEMORY);
}

bool CDirSurf::IsVideoMemory() const
{
    DDSCAPS caps{};
    return m_pSurface && SUCCEEDED(m_pSurface->GetCaps(&caps)) && (caps.dwCaps & DDSCAPS_VIDEOMEMORY);
}

// An object without a surface counts as lost.
HRESULT CDirSurf::IsLost() const { return m_pSurface ? m_pSurface->IsLost() : DDERR_SURFACELOST; }

HRESULT CDirSurf::Restore()
{
    if (!m_pSurface)
        return DDERR_NOTFOUND;
    HRESULT hr = m_pSurface->Restore();
    // After a change of display mode DirectDraw cannot restore the old surface, so a new one of
    // the same size is made. Its pixels have to be drawn again by the caller.
    if (hr == DDERR_WRONGMODE)
        return Recreate() ? DD_OK : hr;
    return hr;
}

bool CDirSurf::Recreate()
{
    CDDrawMgr* mgr = CDDrawMgr::GetCurrent();
    if (!mgr)
        return false;
    // Size and key are saved first, because the description is wiped below and then filled from
    // the new surface.
    const DWORD width = m_desc.dwWidth;
    const DWORD height = m_desc.dwHeight;
    const bool hadKey = m_bHasColorKey;
    const DWORD key = m_nColorKey;
    Release();
    std::memset(&m_desc, 0, sizeof(m_desc));
    m_desc.dwSize = sizeof(m_desc);
    // No pixel format is requested, so the new surface takes the depth of the present display
    // mode, which may differ from the old one.
    m_desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_desc.dwWidth = width;
    m_desc.dwHeight = height;
    m_desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    if (!CreateSurface(mgr))
        return false;
    // The colour key belongs to the DirectDraw surface and went with it, so it is set again on the
    // new one.
    if (hadKey)
        SetColorKey(key);
    return true;
}

bool CDirSurf::RestoreLost()
{
    // The surface's own callback comes first, and its success is the one case that returns true
    // and lets the caller try again.
    if (m_pfnRestore && m_pfnRestore(this))
        return true;
    // The general handler's result is not used. The function still returns false after it, so the
    // operation under way is given up and not repeated.
    if (DDrawRestoreHandler handler = CDDrawMgr::GetRestoreHandler())
        handler();
    else
        DebugPrintf("WARNING - Surface(s) lost but no restore handler is available\n");
    return false;
}

template <class Call>
HRESULT CDirSurf::WithRetry(Call call, int line)
{
    // The call runs at most twice. A loss that could not be repaired returns without a report;
    // other failures are reported with the line of the calling method, which is why the line is
    // passed in.
    HRESULT hr = call();
    if (hr == DDERR_SURFACELOST) {
        if (!RestoreLost())
            return DDERR_SURFACELOST;
        hr = call();
    }
    if (FAILED(hr))
        CDDrawMgr::ReportError("Dirsurf", line, hr);
    return hr;
}

BYTE* CDirSurf::Lock(RECT* rect)
{
    if (!m_pSurface)
        return nullptr;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    HRESULT hr = m_pSurface->Lock(rect, &desc, DDLOCK_WAIT | DDLOCK_NOSYSLOCK, nullptr);
    if (hr == DDERR_SURFACELOST) {
        if (!RestoreLost())
            REPORT(hr);
        // The pointer is tested again because a restore callback may have recreated the surface or
        // left the object without one.
        hr = m_pSurface ? m_pSurface->Lock(rect, &desc, DDLOCK_WAIT | DDLOCK_NOSYSLOCK, nullptr) : hr;
    }
    if (FAILED(hr)) {
        REPORT(hr);
        return nullptr;
    }
    // The address is that of the rectangle's first pixel, or of the whole surface for null. Each
    // successful Lock needs its Unlock before the surface can be blitted.
    return static_cast<BYTE*>(desc.lpSurface);
}

void CDirSurf::Unlock()
{
    if (m_pSurface)
        m_pSurface->Unlock(nullptr);
}

bool CDirSurf::CopyRows(const BYTE* bits, size_t size, int order)
{
    const int height = GetHeight();
    // A source stride above zero gives the distance between source rows; otherwise the rows are
    // taken as packed without gaps.
    const size_t stride = m_nSourceStride > 0 ? static_cast<size_t>(m_nSourceStride) : static_cast<size_t>(m_nBytesPerRow);
    // The last row needs no padding after it. With a stride of 12, 10 bytes a row and 3 rows, 12 ×
    // 2 + 10 = 34 bytes are enough.
    if (!bits || stride < static_cast<size_t>(m_nBytesPerRow) || size < stride * (height - 1) + m_nBytesPerRow)
        return false;
    BYTE* dst = Lock(nullptr);
    if (!dst)
        return false;
    for (int y = 0; y < height; ++y) {
        // For bottom-up data the rows are taken from the end: with 3 rows, surface row 0 comes
        // from source row 2.
        const int sourceRow = order == kRowsBottomUp ? height - 1 - y : y;
        std::memcpy(dst + static_cast<size_t>(y) * m_desc.lPitch, bits + sourceRow * stride, m_nBytesPerRow);
    }
    Unlock();
    return true;
}

void CDirSurf::FlipVertical()
{
    BYTE* bits = Lock(nullptr);
    if (!bits)
        return;
    std::vector<BYTE> row(m_nBytesPerRow);
    // Rows are swapped in pairs from the outside in through one spare row. With an odd height the
    // middle row stays where it is.
    for (int top = 0, bottom = GetHeight() - 1; top < bottom; ++top, --bottom) {
        BYTE* a = bits + static_cast<size_t>(top) * m_desc.lPitch;
        BYTE* b = bits + static_cast<size_t>(bottom) * m_desc.lPitch;
        std::memcpy(row.data(), a, m_nBytesPerRow);
        std::memcpy(a, b, m_nBytesPerRow);
        std::memcpy(b, row.data(), m_nBytesPerRow);
    }
    Unlock();
}

void CDirSurf::PlotPixel(int x, int y, DWORD value)
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return;
    // The whole surface is locked and unlocked for a single pixel, so a loop over many pixels is
    // better written around one Lock.
    BYTE* bits = Lock(nullptr);
    if (!bits)
        return;
    BYTE* p = bits + static_cast<size_t>(y) * m_desc.lPitch + static_cast<size_t>(x) * m_nBytesPerPixel;
    WriteLeBytes(p, m_nBytesPerPixel, value);
    Unlock();
}

bool CDirSurf::Fill(DWORD color) { return FillRect(&m_rect, color); }

bool CDirSurf::FillRect(const RECT* rect, DWORD color)
{
    if (!rect || !m_pSurface)
        return false;
    DDBLTFX fx{};
    fx.dwSize = 100;
    fx.dwFillColor = color;
    // DirectDraw takes a pointer to a rectangle that is not const, so it gets a copy and the
    // caller's stays as it was.
    RECT r = *rect;
    return SUCCEEDED(WithRetry([&] { return m_pSurface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx); },
                               __LINE__));
}

void CDirSurf::SetColorKey(DWORD key)
{
    m_nColorKey = key;
    // The value 0xFFFFFFFF stands for no key. The flag records this, and BltTranslucent asks the
    // flag before it skips pixels.
    m_bHasColorKey = key != 0xFFFFFFFFu;
    if (m_pSurface) {
        // Both ends of the range are the same, so a single colour is transparent.
        DDCOLORKEY colorKey{key, key};
        m_pSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
    }
}

HRESULT CDirSurf::Blt(RECT* destRect, CDirSurf* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx)
{
    if (!m_pSurface)
        return DDERR_INVALIDOBJECT;
    // The surface pointers are read inside the call and not saved before it, so a second try uses
    // the new surface if the restore callback made one.
    return WithRetry(
        [&] { return m_pSurface->Blt(destRect, source ? source->m_pSurface : nullptr, sourceRect, flags, fx); },
        __LINE__);
}

HRESULT CDirSurf::BltFast(int x, int y, CDirSurf* source, RECT* sourceRect, DWORD flags)
{
    // Unlike Blt, which also serves blits without a source, this one needs a source surface.
    if (!m_pSurface || !source || !source->m_pSurface)
        return DDERR_INVALIDOBJECT;
    return WithRetry([&] {
        return m_pSurface->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), source->m_pSurface, sourceRect, flags);
    }, __LINE__);
}

HRESULT CDirSurf::BltFrom(CDirSurf* source)
{
    if (!source)
        return DDERR_INVALIDPARAMS;
    // Both rectangles cover their whole surface, so the picture is stretched when the sizes
    // differ. No key flag is passed, so key-coloured pixels are copied like others.
    RECT dst = m_rect;
    RECT src = source->m_rect;
    return Blt(&dst, source, &src, DDBLT_WAIT, nullptr);
}

HRESULT CDirSurf::Flip(CDirSurf* target)
{
    if (!m_pSurface)
        return DDERR_INVALIDOBJECT;
    // With a null target DirectDraw takes the next back buffer of the chain.
    return WithRetry([&] { return m_pSurface->Flip(target ? target->m_pSurface : nullptr, DDFLIP_WAIT); }, __LINE__);
}

void CDirSurf::WaitForFlip()
{
    // Waits without sleeping. Any status other than "still drawing", an error included, ends the
    // loop, so a lost surface cannot hold it up.
    while (m_pSurface && m_pSurface->GetFlipStatus(DDGFS_ISFLIPDONE) == DDERR_WASSTILLDRAWING) {
    }
}

bool CDirSurf::BltTranslucent(const RECT* destRect, CDirSurf* source, const RECT* sourceRect, int level)
{
    if (!source || !destRect || !sourceRect || level < 0 || level > 255)
        return false;
    const bool sixteen = m_nBpp == 16;
    // The level is the share of the destination that stays: 255 leaves it as it is. At 16 bits the
    // low three bits are dropped, so 248 to 255 all fall into the top step and count as fully
    // transparent.
    if (level == 255 || (sixteen && level >= 248))
        return true;
    // At the other end the source covers the destination fully and a plain blit does the work. It
    // must come before the locks below, since a locked surface cannot be blitted. The size is
    // taken from the source rectangle.
    if (level == 0 || (sixteen && level < 8)) {
        RECT src = *sourceRect;
        const DWORD flags = DDBLTFAST_WAIT | (source->HasColorKey() ? DDBLTFAST_SRCCOLORKEY : 0);
        return SUCCEEDED(BltFast(destRect->left, destRect->top, source, &src, flags));
    }
    const LONG w = destRect->right - destRect->left;
    const LONG h = destRect->bottom - destRect->top;
    // There is no scaling and no clipping here: both rectangles must have the same size and lie
    // inside their surfaces, which must have the same depth.
    if (w != sourceRect->right - sourceRect->left || h != sourceRect->bottom - sourceRect->top ||
        !RectInside(*destRect, GetWidth(), GetHeight()) ||
        !RectInside(*sourceRect, source->GetWidth(), source->GetHeight()) || source->m_nBpp != m_nBpp)
        return false;
    // 8-bit pixels are palette indexes and cannot be mixed by arithmetic. At 16 bits the row code
    // knows the 555 and 565 layouts.
    if (m_nBpp == 8 || (sixteen && !g_format.Is555() && !g_format.Is565()))
        return false;
    BYTE* dstBits = Lock(nullptr);
    if (!dstBits)
        return false;
    // When a surface is blended onto itself, its one lock serves for both sides.
    BYTE* srcBits = source == this ? dstBits : source->Lock(nullptr);
    if (!srcBits) {
        Unlock();
        return false;
    }
    const int bpp = m_nBytesPerPixel;
    const bool keyed = source->HasColorKey();
    // A row of the source is copied first only when it may overlap the destination.
    static std::vector<BYTE> sourceRow;
    // The buffer is kept between calls and grows when needed. A full surface row is enough, since
    // the rectangle was checked to lie inside the surface.
    if (source == this && sourceRow.size() < static_cast<size_t>(m_nBytesPerRow))
        sourceRow.resize(static_cast<size_t>(m_nBytesPerRow));
    const DWORD srcWeight = static_cast<DWORD>(255 - level);
    const DWORD dstWeight = static_cast<DWORD>(level + 1);
    // The 256 levels are reduced to the steps of the tables: level 128 gives step 16, an even mix.
    const int tableLevel = level >> 3;
    const uint16_t* red = GetBlendTable(0, tableLevel);
    const uint16_t* green = GetBlendTable(1, tableLevel);
    const uint16_t* blue = GetBlendTable(2, tableLevel);
    const bool is565 = g_format.Is565();
    for (LONG y = 0; y < h; ++y) {
        BYTE* d = dstBits + static_cast<size_t>(destRect->top + y) * m_desc.lPitch + destRect->left * bpp;
        const BYTE* s = srcBits + static_cast<size_t>(sourceRect->top + y) * source->m_desc.lPitch + sourceRect->left * bpp;
        // Blending writes into the row it reads from. Without the copy, a shift to the right by a
        // few pixels would read pixels that were already blended.
        if (source == this) {
            std::memcpy(sourceRow.data(), s, static_cast<size_t>(w) * bpp);
            s = sourceRow.data();
        }
        if (bpp == 4) {
            BlendRow32(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), w, level, keyed,
                       source->GetColorKey() & 0xFFFFFF);
        } else if (bpp == 3) {
            // The key is compared as blue, green, red from the lowest byte up, the order in which
            // the pixel lies in memory.
            const DWORD key = source->GetColorKey() & 0xFFFFFF;
            for (LONG x = 0; x < w; ++x) {
                const BYTE* sp = s + x * 3;
                if (keyed && static_cast<DWORD>(sp[0] | (sp[1] << 8) | (sp[2] << 16)) == key)
                    continue;
                for (int c = 0; c < 3; ++c)
                    d[x * 3 + c] = static_cast<BYTE>((sp[c] * srcWeight + d[x * 3 + c] * dstWeight) >> 8);
            }
        } else {
            BlendRow16(reinterpret_cast<uint16_t*>(d), reinterpret_cast<const uint16_t*>(s), w, tableLevel, is565,
                       keyed, static_cast<uint16_t>(source->GetColorKey()), red, green, blue);
        }
    }
    // A second unlock is left out when both sides are the same surface, as it was locked once.
    if (source != this)
        source->Unlock();
    Unlock();
    return true;
}

// The percentage is the share of brightness that stays, so 0 gives black. 50 gives level 50 × 33 /
// 100 = 16, and a colour byte of 200 becomes 200 × 16 >> 5 = 100. Without a rectangle the whole
// surface is darkened; one that reaches outside is refused.
bool CDirSurf::Darken(int percent, const RECT* rect)
{
    if (percent < 0 || percent > 100)
        return false;
    const RECT r = rect ? *rect : m_rect;
    if (!RectInside(r, GetWidth(), GetHeight()))
        return false;
    if (m_nBpp == 8 || (m_nBpp == 16 && !g_format.Is555() && !g_format.Is565()))
        return false;
    // The last level of the tables keeps everything.
    const int level = std::min(kBlendLevels - 1, percent * 33 / 100);
    BYTE* bits = Lock(nullptr);
    if (!bits)
        return false;
    const bool is565 = g_format.Is565();
    const uint16_t* red = GetBlendTable(0, level);
    const uint16_t* green = GetBlendTable(1, level);
    const uint16_t* blue = GetBlendTable(2, level);
    for (LONG y = r.top; y < r.bottom; ++y) {
        BYTE* row = bits + static_cast<size_t>(y) * m_desc.lPitch + r.left * m_nBytesPerPixel;
        const LONG w = r.right - r.left;
        // At 16 bits the darkening is a blend with black through the tables. The other depths
        // scale the three colour bytes directly and leave the fourth byte of a 32-bit pixel alone.
        if (m_nBpp == 16) {
            uint16_t* p = reinterpret_cast<uint16_t*>(row);
            for (LONG x = 0; x < w; ++x)
                p[x] = Blend16(p[x], 0, red, green, blue, is565);
        } else {
            for (LONG x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    row[x * m_nBytesPerPixel + c] = static_cast<BYTE>(row[x * m_nBytesPerPixel + c] * level >> 5);
        }
    }
    Unlock();
    return true;
}

// The palette has four bytes an entry, with red, green and blue first. Closeness is the sum of the
// squared differences, so no square root is needed: (10, 0, 0) against (13, 4, 0) gives 9 + 16 =
// 25.
int CDirSurf::FindNearestPaletteColor(const BYTE* palette, int r, int g, int b)
{
    int best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < 256; ++i) {
        const int dr = palette[i * 4] - r, dg = palette[i * 4 + 1] - g, db = palette[i * 4 + 2] - b;
        const int distance = dr * dr + dg * dg + db * db;
        // Since only a smaller distance replaces the best one, the lowest index wins among equal
        // colours.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return best;
}

bool CDirSurf::SetPalette(CDirPal* palette)
{
    // Both the surface and the DirectDraw palette must exist already; a CDirPal whose creation
    // failed is refused here.
    if (!m_pSurface || !palette || !palette->GetPalette())
        return false;
    const HRESULT result = m_pSurface->SetPalette(palette->GetPalette());
    if (FAILED(result))
        REPORT(result);
    return SUCCEEDED(result);
}

bool CDirSurf::ConvertDepth(const BYTE* bits, size_t size, int sourceBpp, const BYTE* palette, int order)
{
    if (!bits)
        return false;
    // At equal depth the rows are copied as they are, without a look at the palette or the channel
    // order.
    if (sourceBpp == m_nBpp)
        return CopyRows(bits, size, order);
    const int width = GetWidth();
    const int height = GetHeight();
    const int sourceBytes = sourceBpp / 8;
    if (sourceBpp != 8 && sourceBpp != 16 && sourceBpp != 24)
        return false;
    const size_t packed = static_cast<size_t>(width) * sourceBytes;
    const size_t stride = m_nSourceStride > 0 ? static_cast<size_t>(m_nSourceStride) : packed;
    // As in CopyRows, the last row may end without padding. The stride must hold at least one
    // packed row, or neighbouring rows would overlap.
    if (stride < packed || size < stride * (height - 1) + packed)
        return false;
    const bool bottomUp = order == kRowsBottomUp;
    const bool pair = (m_nBpp == 8 && (sourceBpp == 16 || sourceBpp == 24)) ||
                      (m_nBpp == 16 && (sourceBpp == 8 || sourceBpp == 24)) ||
                      ((m_nBpp == 24 || m_nBpp == 32) && (sourceBpp == 8 || sourceBpp == 16 || sourceBpp == 24));
    // 16-bit pictures are not converted to 32-bit surfaces, though the list above lets the pair
    // through.
    if (!pair || (m_nBpp == 32 && sourceBpp == 16))
        return false;
    // For an 8-bit source the palette gives the colours of the picture; for an 8-bit surface it
    // gives those to choose from. The two never clash, as 8 to 8 bits was handled by CopyRows.
    if ((sourceBpp == 8 || m_nBpp == 8) && !palette)
        return false;
    const SChannelFormat& f = g_format;
    uint16_t table16[256];
    // The 256 colours are packed once before the loop, so each pixel costs one lookup. Blue is not
    // shifted, which relies on its mask starting at bit 0.
    if (m_nBpp == 16 && sourceBpp == 8)
        for (int i = 0; i < 256; ++i)
            table16[i] = static_cast<uint16_t>(((palette[i * 4] >> f.loss[0]) << f.shift[0]) |
                                               ((palette[i * 4 + 1] >> f.loss[1]) << f.shift[1]) |
                                               (palette[i * 4 + 2] >> f.loss[2]));
    BYTE* dstBits = Lock(nullptr);
    if (!dstBits)
        return false;
    for (int y = 0; y < height; ++y) {
        // The surface is filled from the top down in either case; only the source row changes with
        // the order.
        const BYTE* s = bits + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride;
        BYTE* d = dstBits + static_cast<size_t>(y) * m_desc.lPitch;
        if (sourceBpp == 24 && m_nBpp == 32) {
            // Bottom-up rows come from the kit as B, G, R; top-down ones as R, G, B.
            (bottomUp ? Convert24To32Row<true> : Convert24To32Row<false>)(s, d, width);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            // The source pixel as red, green, blue.
            int r = 0, g = 0, b = 0;
            if (sourceBpp == 8) {
                if (m_nBpp == 16) {
                    const uint16_t v = table16[s[x]];
                    // The copy makes no demand on the alignment of the destination row.
                    std::memcpy(d + x * 2, &v, 2);
                    continue;
                }
                r = palette[s[x] * 4];
                g = palette[s[x] * 4 + 1];
                b = palette[s[x] * 4 + 2];
            } else if (sourceBpp == 16) {
                const int v = s[x * 2] | (s[x * 2 + 1] << 8);
                // Each channel masked to its own bits, so that no neighbour leaks in.
                r = ((v >> f.shift[0]) & (0xFF >> f.loss[0])) << f.loss[0];
                // The low bits that were lost come back as zeros: a full 6-bit green of 63 becomes
                // 252, not 255.
                g = ((v >> f.shift[1]) & (0xFF >> f.loss[1])) << f.loss[1];
                b = ((v >> std::max(0, f.shift[2])) & (0xFF >> f.loss[2])) << f.loss[2];
            } else {
                // Bottom-up rows come from the kit as B, G, R; top-down ones as R, G, B,
                // except for 8-bit surfaces, which read B, G, R either way.
                const BYTE* p = s + x * 3;
                const bool bgr = bottomUp || m_nBpp == 8 || m_nBpp == 24;
                r = bgr ? p[2] : p[0];
                g = p[1];
                b = bgr ? p[0] : p[2];
            }
            switch (m_nBpp) {
            // This searches up to 256 colours for each pixel, by far the slowest of the
            // conversions.
            case 8: d[x] = static_cast<BYTE>(FindNearestPaletteColor(palette, r, g, b)); break;
            case 16: {
                // The low bits are cut off, not rounded. In 565, red 200, green 100, blue 50
                // become 25, 25 and 6, packed as 25 << 11 | 25 << 5 | 6 = 52006.
                const uint16_t v = static_cast<uint16_t>(((r >> f.loss[0]) << f.shift[0]) |
                                                         ((g >> f.loss[1]) << f.shift[1]) | (b >> f.loss[2]));
                std::memcpy(d + x * 2, &v, 2);
                break;
            }
            case 24:
                d[x * 3] = static_cast<BYTE>(b);
                d[x * 3 + 1] = static_cast<BYTE>(g);
                d[x * 3 + 2] = static_cast<BYTE>(r);
                break;
            default:
                d[x * 4] = static_cast<BYTE>(b);
                d[x * 4 + 1] = static_cast<BYTE>(g);
                d[x * 4 + 2] = static_cast<BYTE>(r);
                d[x * 4 + 3] = 0;
            }
        }
    }
    Unlock();
    return true;
}

bool CDirSurf::DecodePcxRle(const BYTE* data, size_t size, int lineBytes, int planes)
{
    const int width = GetWidth();
    // A coded line may be longer than the picture is wide, because PCX pads its lines, but not
    // shorter.
    if (!data || lineBytes < width || (m_nBpp != 8 && m_nBpp != 24))
        return false;
    BYTE* bits = Lock(nullptr);
    if (!bits)
        return false;
    // Planes red, green, blue go to bytes 2, 1 and 0 of a 24-bit pixel.
    static const int kPlaneByte[3] = {2, 1, 0};
    const bool ok = DecodePcxRunLength(data, size, lineBytes, planes, width, GetHeight(), bits, m_desc.lPitch,
                                       m_nBytesPerPixel, planes == 3 ? kPlaneByte : nullptr);
    // The surface is unlocked before the result is returned, so a failed decode does not leave it
    // locked.
    Unlock();
    return ok;
}

bool CDirSurf::DecodePcxRle8(const BYTE* data, size_t size, int lineBytes)
{
    return m_nBpp == 8 && DecodePcxRle(data, size, lineBytes, 1);
}

bool CDirSurf::DecodePcxRle24(const BYTE* data, size_t size, int lineBytes)
{
    return m_nBpp == 24 && DecodePcxRle(data, size, lineBytes, 3);
}

bool CDirSurf::LoadFromMemory(CDDrawMgr* mgr, const BYTE* data, int format, DWORD size, DWORD colorKey)
{
    return mgr && DecodeImageInto(*mgr, *this, data, format, size, colorKey);
}

bool CDirSurf::LoadFromFile(CDDrawMgr* mgr, const char* path, DWORD colorKey)
{
    return mgr && DecodeImageFileInto(*mgr, *this, path, colorKey);
}

bool CDirSurfImage::LoadFromMemory(CDDrawMgr* mgr, const BYTE* data, int format, DWORD size, DWORD caps, DWORD colorKey)
{
    if (!mgr || !data || format < IMAGE_FORMAT_BMP || format > IMAGE_FORMAT_KIT)
        return false;
    bool keySet = false;
    if (!DecodeImageNew(*mgr, *this, data, format, size, caps | DDSCAPS_OFFSCREENPLAIN, colorKey, keySet))
        return false;
    // The caller's key is set when keySet is still false after decoding, so that a key set there
    // is not replaced. 0xFFFFFFFF asks for none.
    if (!keySet && colorKey != 0xFFFFFFFFu)
        SetColorKey(colorKey);
    return true;
}

bool CDirSurfImage::LoadFromFile(CDDrawMgr* mgr, const char* path, DWORD caps, DWORD colorKey)
{
    bool keySet = false;
    if (!mgr || !DecodeImageFileNew(*mgr, *this, path, caps | DDSCAPS_OFFSCREENPLAIN, colorKey, keySet))
        return false;
    if (!keySet && colorKey != 0xFFFFFFFFu)
        SetColorKey(colorKey);
    return true;
}

bool CDirSurfImage::CreateBlank(CDDrawMgr* mgr, int width, int height, int bpp, DWORD caps, DWORD colorKey)
{
    // The pixels are not filled here, so a caller that needs a known background has to call Fill.
    if (!Create(mgr, width, height, bpp, caps | DDSCAPS_OFFSCREENPLAIN))
        return false;
    if (colorKey != 0xFFFFFFFFu)
        SetColorKey(colorKey);
    return true;
}

bool CDirSurfPrimary::CreateFromDesc(CDDrawMgr* mgr, const DDSURFACEDESC* desc)
{
    if (!CDirSurf::CreateFromDesc(mgr, desc))
        return false;
    // This has to follow the creation, as the masks are those read back from DirectDraw. It
    // changes the format shared by all surfaces, so 16-bit pixels made under another layout no
    // longer match it.
    ReadChannelMasks();
    return true;
}

bool CDirSurfPrimary::CreatePrimary(CDDrawMgr* mgr, DWORD caps, DWORD descFlags, DWORD backBufferCount, int width,
                                    int height)
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = descFlags | DDSD_CAPS;
    // The size is passed on when both values are above zero. Otherwise its flags stay out and
    // DirectDraw decides the size of the primary.
    if (width > 0 && height > 0) {
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
    }
    desc.ddsCaps.dwCaps = caps | DDSCAPS_PRIMARYSURFACE;
    // DirectDraw looks at this count when descFlags contains DDSD_BACKBUFFERCOUNT; the caller has
    // to pass that flag along with it.
    desc.dwBackBufferCount = backBufferCount;
    return CreateFromDesc(mgr, &desc);
}

void CDirSurfPrimary::ReadChannelMasks()
{
    SetChannelFormat(m_desc.ddpfPixelFormat.dwRBitMask, m_desc.ddpfPixelFormat.dwGBitMask,
                     m_desc.ddpfPixelFormat.dwBBitMask);
}
