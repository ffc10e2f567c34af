// Run-length sprites from compressed PID data (see RleSprite.h).
#include "libs/DDrawMgr/RleSprite.h"

#include <algorithm>
#include <cstring>

#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/ImageDecoders.h"
#include "libs/core/ByteOrder.h"
#include "platform/ddraw/PixelAccess.h"

// What one draw walks: the sprite's rows of the source rectangle and where
// its first row goes.
struct SRowWalk {
    const BYTE* runs;
    // Indexed by the sprite's own row number, not by the distance from top, so a walk whose top is
    // 5 begins at rowStart[5].
    const uint32_t* rowStart;
    int width;                     // of the sprite
    int left, top, right, bottom;  // inclusive source rectangle
    BYTE* firstRow;                // destination of the source's left column (right when mirrored)
    long rowStep;                  // bytes to the next destination row
    bool mirrorX;
};

namespace {

constexpr size_t kPaletteBytes = 768;
// Each run opens with one byte. With this bit set, the low seven bits count transparent pixels
// that carry no data; otherwise the byte is the number of opaque pixels that follow it. A run
// therefore covers at most 127 pixels, and a wider stretch takes several runs.
constexpr BYTE kGapBit = 0x80;
// Entries a mode's table needs.
constexpr size_t kPairTable = 256 * 256;
// The fade table has two halves: entries 256 to 511 turn a pixel index into a rank, and entries 0
// to 255 turn a rank back into an index.
constexpr size_t kFadeTable = 512;
// This size serves both 16-bit shading tables: the shade lookup is indexed by a whole 16-bit
// destination pixel, and the words by 16 blocks of 4096.
constexpr size_t kShadeEntries = 65536;
constexpr uint32_t kShadeMask = 4095;

const SRleTable* g_pShadeLookup = nullptr;

// The run's own pixel; the plain same-size copy goes by whole runs.
struct CopyOp {
    // Lets WalkRows choose CopyRun at compile time when both pixel sizes match. The call operator
    // still serves mirrored rows and unequal sizes.
    static constexpr bool kCopy = true;
    uint32_t operator()(uint32_t s, uint32_t) const { return s; }
};

// Any mode as a function of the run's pixel and the destination pixel.
template <class F>
struct PixelOp {
    static constexpr bool kCopy = false;
    F f;
    uint32_t operator()(uint32_t s, uint32_t d) const { return f(s, d); }
};
// A lambda's type cannot be written out, so this function deduces it; the walk is then compiled
// for that one operation instead of calling through a pointer per pixel.
template <class F>
PixelOp<F> MakeOp(F f)
{
    return PixelOp<F>{f};
}

// Copies a run's bytes with fixed-size moves, which the compiler inlines:
// runs are short, so a call per run would cost more than the copy. Two
// moves that may overlap cover any length between one size and the next.
inline void CopyRun(BYTE* d, const BYTE* s, size_t bytes)
{
    if (bytes >= 16) {
        // Stops with 16 to 32 bytes left, which the two moves below cover. For 40 bytes one pass
        // leaves 24, then the moves write bytes 0 to 15 and 8 to 23 of that rest.
        for (; bytes > 32; bytes -= 16, d += 16, s += 16)
            std::memcpy(d, s, 16);
        std::memcpy(d, s, 16);
        std::memcpy(d + bytes - 16, s + bytes - 16, 16);
    } else if (bytes >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + bytes - 8, s + bytes - 8, 8);
    } else if (bytes >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + bytes - 4, s + bytes - 4, 4);
    } else if (bytes >= 2) {
        std::memcpy(d, s, 2);
        std::memcpy(d + bytes - 2, s + bytes - 2, 2);
    } else if (bytes) {
        *d = *s;
    }
}

// Whole rows copied as they are, the common case: no run needs cutting.
template <int N>
void CopyWholeRows(const SRowWalk& w, int width)
{
    BYTE* rowDst = w.firstRow;
    for (int sy = w.top; sy <= w.bottom; ++sy, rowDst += w.rowStep) {
        const BYTE* p = w.runs + w.rowStart[sy];
        BYTE* d = rowDst;
        for (int x = 0; x < width;) {
            const int c = *p++;
            if (c & kGapBit) {
                const int n = c & ~kGapBit;
                // A gap only moves the destination on, so what the surface already shows stays
                // visible there.
                d += static_cast<long>(n) * N;
                x += n;
            } else {
                const size_t bytes = static_cast<size_t>(c) * N;
                CopyRun(d, p, bytes);
                d += bytes;
                p += bytes;
                x += c;
            }
        }
    }
}

// Draws the chosen rows from S-byte source pixels to T-byte destination pixels. Runs can only be
// decoded from the start of a row, so each row is read from its first run and cut against the left
// and right edges on the way.
template <int S, int T, class Op>
void WalkRows(const SRowWalk& w, const Op& op)
{
    if constexpr (Op::kCopy && S == T) {
        // Only the full width matters here: top and bottom may still select part of the rows,
        // because the fast path walks the same row range.
        if (!w.mirrorX && w.left == 0 && w.right == w.width - 1) {
            CopyWholeRows<S>(w, w.width);
            return;
        }
    }
    BYTE* rowDst = w.firstRow;
    for (int sy = w.top; sy <= w.bottom; ++sy, rowDst += w.rowStep) {
        const BYTE* p = w.runs + w.rowStart[sy];
        int x = 0;
        // Loading made every row end exactly at the width, past the right edge.
        while (x <= w.right) {
            const int c = *p++;
            if (c & kGapBit) {
                x += c & ~kGapBit;
                continue;
            }
            // The visible part of the run is a up to but not including b. A run of 20 pixels at x
            // = 10 with source columns 15 to 24 gives a = 15 and b = 25: five pixels are skipped
            // and ten drawn. A run wholly outside gives a >= b and draws nothing.
            const int a = std::max(x, w.left);
            const int b = std::min(x + c, w.right + 1);
            if (a < b) {
                const BYTE* s = p + static_cast<size_t>(a - x) * S;
                const int n = b - a;
                if (w.mirrorX) {
                    // When mirrored, firstRow points at the right edge and the destination moves
                    // left while the source still moves right. Column left + 3 thus lands three
                    // pixels before the right edge.
                    BYTE* d = rowDst - static_cast<long>(a - w.left) * T;
                    for (int i = 0; i < n; ++i, s += S, d -= T)
                        StorePixel<T>(d, op(LoadPixel<S>(s), LoadPixel<T>(d)));
                } else if constexpr (Op::kCopy && S == T) {
                    CopyRun(rowDst + static_cast<long>(a - w.left) * T, s, static_cast<size_t>(n) * S);
                } else {
                    BYTE* d = rowDst + static_cast<long>(a - w.left) * T;
                    for (int i = 0; i < n; ++i, s += S, d += T)
                        StorePixel<T>(d, op(LoadPixel<S>(s), LoadPixel<T>(d)));
                }
            }
            // Steps over all of the run's data, including pixels cut off or left of the source, so
            // that p lands on the next run byte.
            p += static_cast<size_t>(c) * S;
            x += c;
        }
    }
}

// The pixel-size pairs a sprite draws at: equal sizes, or indices onto a
// deeper surface. False for any other pair.
template <class Op>
bool WalkSizes(const SRowWalk& w, int source, int target, const Op& op)
{
    // Joins the two run-time sizes into one number to pick a compiled walk: 1-byte indices onto a
    // 2-byte surface give 12.
    switch (source * 10 + target) {
    case 11: WalkRows<1, 1>(w, op); return true;
    case 12: WalkRows<1, 2>(w, op); return true;
    case 14: WalkRows<1, 4>(w, op); return true;
    case 22: WalkRows<2, 2>(w, op); return true;
    case 44: WalkRows<4, 4>(w, op); return true;
    default: return false;
    }
}

// Each palette entry as a display pixel: every channel cut by its loss and
// moved to its place, blue at the bottom.
uint32_t DisplayPixel(const BYTE* rgb)
{
    const SChannelFormat& f = GetChannelFormat();
    uint32_t pixel = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // A channel with a negative shift adds nothing to the pixel.
        if (f.shift[channel] < 0)
            continue;
        const int shift = channel == 2 ? 0 : f.shift[channel];
        // With a loss of 3 and a shift of 11, a red of 200 becomes 200 >> 3 = 25 and then 25 << 11
        // = 51200.
        pixel |= static_cast<uint32_t>(rgb[channel] >> f.loss[channel]) << shift;
    }
    return pixel;
}

}  // namespace

// Stores the pointer without copying the table, so the table must outlive the draws that use it.
// Passing null makes the shading mode fall back to plain.
void CRleSprite::SetShadeLookup(const SRleTable* shade) { g_pShadeLookup = shade; }

// Drops the image but leaves mode, level and table alone, so the effect settings carry over to the
// next load.
void CRleSprite::Clear()
{
    m_nWidth = m_nHeight = 0;
    m_runs.clear();
    m_rowStart.clear();
    m_indexPixels.clear();
    m_nTransparentIndex = -1;
}

// Replaces the current image. The old one is cleared before any check, so after a failed load the
// sprite is empty and Draw refuses it. The data is copied, and the caller may free it afterwards.
bool CRleSprite::LoadFromPid(const BYTE* data, size_t size, int displayDepth)
{
    Clear();
    if (!data || size < kPidHeaderSize || (displayDepth != 8 && displayDepth != 16 && displayDepth != 32))
        return false;
    const DWORD flags = ReadLe32(data + 4);
    // Read as signed, so a size with the top bit set becomes negative and is refused below.
    const long width = static_cast<int32_t>(ReadLe32(data + 8));
    const long height = static_cast<int32_t>(ReadLe32(data + 12));
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    const bool hasPalette = (flags & PID_PALETTE) != 0;
    if (hasPalette && size < kPidHeaderSize + kPaletteBytes)
        return false;
    const bool keepIndices = displayDepth == 8 || (flags & (PID_RLE_MODE2 | PID_WIDE_INDICES));
    // Turning indices into display pixels needs the colours.
    if (displayDepth != 8 && !hasPalette)
        return false;
    // Recorded for the getter only; drawing takes transparency from the gap runs and never
    // compares pixels with this index.
    m_nTransparentIndex = (flags & PID_TRANSPARENT_INDEX) ? static_cast<int32_t>(ReadLe32(data + 24)) : -1;
    m_nWidth = static_cast<int>(width);
    m_nHeight = static_cast<int>(height);
    // The palette takes the last 768 bytes and the runs take everything between it and the header.
    // The size checks above keep this subtraction from wrapping.
    const size_t runBytes = size - kPidHeaderSize - (hasPalette ? kPaletteBytes : 0);
    m_runs.assign(data + kPidHeaderSize, data + kPidHeaderSize + runBytes);
    m_nSourceSize = 1;
    // Must come before ConvertRuns, which follows the runs without bounds checks of its own.
    bool ok = IndexRows(runBytes);
    const BYTE* palette = hasPalette ? data + size - kPaletteBytes : nullptr;
    if (ok && displayDepth != 8) {
        if (keepIndices) {
            // The runs stay one byte per pixel and the colours are looked up while drawing, so the
            // effect modes that need indices still work on this sprite.
            m_indexPixels.resize(256);
            for (int i = 0; i < 256; ++i)
                m_indexPixels[i] = DisplayPixel(palette + i * 3);
        } else {
            ConvertRuns(palette, displayDepth);
            // Conversion lengthens the runs, so the row offsets have to be noted again: at 16
            // bits, a run of three pixels grows from 4 bytes to 7.
            ok = IndexRows(m_runs.size());
        }
    }
    if (!ok)
        Clear();
    return ok;
}

// Checks that every row's runs lie in the data and end exactly at the width,
// and notes where each row starts.
bool CRleSprite::IndexRows(size_t runBytes)
{
    m_rowStart.assign(static_cast<size_t>(m_nHeight), 0);
    size_t at = 0;
    for (int y = 0; y < m_nHeight; ++y) {
        m_rowStart[y] = static_cast<uint32_t>(at);
        int x = 0;
        while (x < m_nWidth) {
            if (at >= runBytes)
                return false;
            const int c = m_runs[at++];
            const int pixels = c & ~kGapBit;
            // Compares with what is left of the row, so no run can cross into the next one.
            // WalkRows and CopyWholeRows rely on this and do not check it.
            if (pixels > m_nWidth - x)
                return false;
            if (!(c & kGapBit)) {
                // Depends on m_nSourceSize, which has to match the current contents of m_runs: 1
                // for indices, the display pixel size after conversion.
                const size_t bytes = static_cast<size_t>(pixels) * m_nSourceSize;
                if (bytes > runBytes - at)
                    return false;
                at += bytes;
            }
            x += pixels;
        }
    }
    return true;
}

// Rewrites every opaque run with display pixels of the palette.
void CRleSprite::ConvertRuns(const BYTE* palette, int depth)
{
    const int pixelBytes = depth / 8;
    uint32_t pixelOf[256];
    for (int i = 0; i < 256; ++i)
        pixelOf[i] = DisplayPixel(palette + i * 3);
    std::vector<BYTE> converted;
    converted.reserve(m_runs.size() * pixelBytes);
    size_t at = 0;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth;) {
            const int c = m_runs[at++];
            // The run byte is kept as it is, because it counts pixels and not bytes; only the data
            // behind it grows.
            converted.push_back(static_cast<BYTE>(c));
            x += c & ~kGapBit;
            if (c & kGapBit)
                continue;
            for (int i = 0; i < c; ++i) {
                BYTE pixel[4];
                WriteLeBytes(pixel, pixelBytes, pixelOf[m_runs[at++]]);
                converted.insert(converted.end(), pixel, pixel + pixelBytes);
            }
        }
    m_runs.swap(converted);
    // Changed together with the runs, since IndexRows and the walks use it to step over pixel
    // data.
    m_nSourceSize = pixelBytes;
}

void CRleSprite::SetMode(int mode, const SRleTable* table)
{
    m_nMode = mode;
    const bool usesTable = mode == RLE_MODE_TABLE_SRC_DST || mode == RLE_MODE_TABLE_LEVEL_DST ||
                           mode == RLE_MODE_TABLE_SRC_LEVEL || mode == RLE_MODE_TABLE_FADE ||
                           mode == RLE_MODE_SHADE16 || mode == RLE_MODE_TABLE16 || mode == RLE_MODE_TABLE16_BLEND;
    // Only the pointer is kept, so the table must live as long as the sprite may draw with it. Its
    // size is checked at each draw, not here.
    if (table || usesTable)
        m_pTable = table;
}

// Checks the table against the largest index its mode can form, so the pixel functions need no
// bounds checks. The pair modes reach 255 + 255 * 256 = 65535, which needs 65536 bytes.
int CRleSprite::EffectiveMode() const
{
    const SRleTable* t = m_pTable;
    bool hasTable = true;
    switch (m_nMode) {
    case RLE_MODE_TABLE_SRC_DST:
    case RLE_MODE_TABLE_LEVEL_DST:
    case RLE_MODE_TABLE_SRC_LEVEL: hasTable = t && t->bytes.size() >= kPairTable; break;
    case RLE_MODE_TABLE_FADE: hasTable = t && t->bytes.size() >= kFadeTable; break;
    case RLE_MODE_SHADE16:
        hasTable = t && t->words.size() >= kShadeEntries && g_pShadeLookup &&
                   g_pShadeLookup->words.size() >= kShadeEntries;
        break;
    case RLE_MODE_TABLE16:
    case RLE_MODE_TABLE16_BLEND: hasTable = t && t->words.size() >= 256; break;
    default: break;
    }
    return hasTable ? m_nMode : RLE_MODE_PLAIN;
}

// Does no clipping itself: rectangles that reach outside the sprite or the surface, or differ in
// size, are refused whole. The checks come before the lock, so an early return never leaves the
// surface locked.
bool CRleSprite::Draw(const RECT& dest, CDirSurf* surface, const RECT& source, bool mirrorX, bool mirrorY)
{
    if (!surface || m_runs.empty() || source.left < 0 || source.top < 0 || source.right >= m_nWidth ||
        source.bottom >= m_nHeight || source.right < source.left || source.bottom < source.top)
        return false;
    const int w = source.right - source.left + 1;
    const int h = source.bottom - source.top + 1;
    if (dest.left < 0 || dest.top < 0 || dest.right - dest.left + 1 != w || dest.bottom - dest.top + 1 != h ||
        dest.right >= surface->GetWidth() || dest.bottom >= surface->GetHeight())
        return false;
    const int mode = EffectiveMode();
    if (mode == RLE_MODE_NONE)
        return false;
    const int s = m_nSourceSize;
    const int t = surface->GetBytesPerPixel();
    const bool blends = mode == RLE_MODE_BLEND16 || mode == RLE_MODE_TABLE16_BLEND;
    const bool sixteen = mode == RLE_MODE_SHADE16 || mode == RLE_MODE_TABLE16 || mode == RLE_MODE_TABLE16_BLEND;
    const bool eight = mode == RLE_MODE_TABLE_SRC_DST || mode == RLE_MODE_TABLE_LEVEL_DST ||
                       mode == RLE_MODE_TABLE_SRC_LEVEL || mode == RLE_MODE_TABLE_FADE;
    // The tables are sized for these pixel widths only. A 16-bit pixel used as an index in an
    // 8-bit mode would reach past its table.
    if ((eight && (s != 1 || t != 1)) || (sixteen && (s != 1 || t != 2)) ||
        (mode == RLE_MODE_BLEND16 && (s != 2 || t != 2)))
        return false;
    const SChannelFormat& format = GetChannelFormat();
    // WalkMode tells Blend16 only whether the format is 565, so 555 is the one other layout let
    // through.
    if (blends && !format.Is555() && !format.Is565())
        return false;

    BYTE* bits = surface->Lock(nullptr);
    if (!bits)
        return false;
    const long pitch = surface->GetPitch();
    SRowWalk walk{};
    walk.runs = m_runs.data();
    walk.rowStart = m_rowStart.data();
    walk.width = m_nWidth;
    walk.left = source.left;
    walk.top = source.top;
    walk.right = source.right;
    walk.bottom = source.bottom;
    // Mirrored vertically, the source's top row goes to the bottom of the destination and the rows
    // then climb by a negative step.
    const long firstRow = mirrorY ? dest.bottom : dest.top;
    walk.firstRow = bits + firstRow * pitch + static_cast<long>(mirrorX ? dest.right : dest.left) * t;
    walk.rowStep = mirrorY ? -pitch : pitch;
    walk.mirrorX = mirrorX;

    const bool drawn = WalkMode(mode, walk, t);
    surface->Unlock();
    return drawn;
}

// The runs walked through the pixel function of the mode (checked by Draw).
bool CRleSprite::WalkMode(int mode, const SRowWalk& walk, int t) const
{
    // SetLevel keeps this within 0 to 255, so it can index a 256-entry row directly, and level >>
    // 3 lies between 0 and 31.
    const int level = m_nLevel;
    const SRleTable* table = m_pTable;
    const uint16_t* red = GetBlendTable(0, level >> 3);
    const uint16_t* green = GetBlendTable(1, level >> 3);
    const uint16_t* blue = GetBlendTable(2, level >> 3);
    const bool is565 = GetChannelFormat().Is565();
    const int s = m_nSourceSize;
    bool drawn = false;
    switch (mode) {
    case RLE_MODE_PLAIN:
        if (s == 1 && t > 1 && !m_indexPixels.empty()) {
            const uint32_t* pixelOf = m_indexPixels.data();
            drawn = WalkSizes(walk, s, t, MakeOp([pixelOf](uint32_t v, uint32_t) { return pixelOf[v]; }));
        } else {
            drawn = WalkSizes(walk, s, t, CopyOp{});
        }
        break;
    case RLE_MODE_LEVEL:
        drawn = WalkSizes(walk, s, t, MakeOp([level](uint32_t, uint32_t) { return static_cast<uint32_t>(level); }));
        break;
    case RLE_MODE_TABLE_SRC_DST: {
        // The table pointer is used unchecked in these cases because EffectiveMode lets a table
        // mode through only when its table is present and long enough.
        const uint8_t* tb = table->bytes.data();
        drawn = WalkSizes(walk, s, t, MakeOp([tb](uint32_t v, uint32_t d) { return uint32_t{tb[v + d * 256]}; }));
        break;
    }
    case RLE_MODE_TABLE_LEVEL_DST: {
        const uint8_t* tb = table->bytes.data();
        drawn = WalkSizes(walk, s, t,
                          MakeOp([tb, level](uint32_t, uint32_t d) { return uint32_t{tb[level + d * 256]}; }));
        break;
    }
    case RLE_MODE_TABLE_SRC_LEVEL: {
        const uint8_t* tb = table->bytes.data();
        drawn = WalkSizes(walk, s, t,
                          MakeOp([tb, level](uint32_t v, uint32_t) { return uint32_t{tb[v * 256 + level]}; }));
        break;
    }
    case RLE_MODE_TABLE_FADE: {
        const uint8_t* tb = table->bytes.data();
        drawn = WalkSizes(walk, s, t, MakeOp([tb, level](uint32_t v, uint32_t d) {
            const int a = tb[256 + d], b = tb[256 + v];
            // Moves from the destination's rank a towards the source's rank b. With a = 10, b = 60
            // and level 128, 50 * 128 / 255 = 25 gives rank 35. Level 0 yields a and level 255
            // yields b, so the result stays between them.
            return uint32_t{tb[(b - a) * level / 255 + a]};
        }));
        break;
    }
    case RLE_MODE_SHADE16: {
        const uint16_t* words = table->words.data();
        const uint16_t* shade = g_pShadeLookup->words.data();
        drawn = WalkSizes(walk, s, t, MakeOp([words, shade](uint32_t v, uint32_t d) {
            // The high four bits of the source pick one of 16 blocks and the shaded destination a
            // place in it. Source 53 gives block 3, so a shade of 100 reads word 3 * 4096 + 100 =
            // 12388. The mask keeps the index within the block.
            return uint32_t{words[(shade[d] & kShadeMask) + (v >> 4) * 4096]};
        }));
        break;
    }
    case RLE_MODE_BLEND16:
        drawn = WalkSizes(walk, s, t, MakeOp([=](uint32_t v, uint32_t d) {
            return uint32_t{Blend16(static_cast<uint16_t>(d), static_cast<uint16_t>(v), red, green, blue, is565)};
        }));
        break;
    case RLE_MODE_TABLE16: {
        const uint16_t* words = table->words.data();
        drawn = WalkSizes(walk, s, t, MakeOp([words](uint32_t v, uint32_t) { return uint32_t{words[v]}; }));
        break;
    }
    case RLE_MODE_TABLE16_BLEND: {
        const uint16_t* words = table->words.data();
        drawn = WalkSizes(walk, s, t, MakeOp([=](uint32_t v, uint32_t d) {
            return uint32_t{Blend16(static_cast<uint16_t>(d), words[v], red, green, blue, is565)};
        }));
        break;
    }
    default: break;
    }
    return drawn;
}
