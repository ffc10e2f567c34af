// The kit's image: storage, pixel access, codec dispatch and the geometry
// operations (resample, crop, flip, mirror, rotations).
#include "platform/imagekit/xImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/imagekit/Codecs.h"

CxImage::CxImage(DWORD type) : m_nType(type) {}

// A failed decode leaves the object without pixels, so IsValid() is false and GetLastError() holds
// the reason.
CxImage::CxImage(const BYTE* data, DWORD size, DWORD type) : m_nType(type) { Decode(data, size, type); }

// The result is false in every case, so a failing caller can record its reason and return in one
// statement.
bool CxImage::SetError(const char* text)
{
    m_strError = text;
    return false;
}

// The old picture goes first, so a refused size or depth leaves an empty image rather than the
// previous one.
bool CxImage::Create(DWORD width, DWORD height, DWORD bpp, DWORD type)
{
    Destroy();
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        return SetError("bad image size");
    if (static_cast<uint64_t>(width) * height > kDefaultMaxPixels)
        return SetError("image too large");
    // 1 and 4 bits are widened to one byte per pixel, so the pixel and geometry code has only two
    // pixel sizes to handle: 1 byte and 3 bytes.
    if (bpp == 1 || bpp == 4 || bpp == 8) {
        m_nBpp = 8;
        m_palette.resize(256);
        for (int i = 0; i < 256; ++i)
            m_palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    } else if (bpp == 24) {
        m_nBpp = 24;
    } else {
        return SetError("unsupported bit depth");
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nType = type;
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: a 24-bit row of 5
    // pixels takes 15 bytes and gets 16, an 8-bit row of 5 gets 8.
    m_nStride = (width * (m_nBpp / 8) + 3) & ~3u;
    // Zero is black in both depths, since entry 0 of the grey palette is black. A non-empty m_bits
    // is also what makes IsValid() true.
    m_bits.assign(static_cast<size_t>(m_nStride) * height, 0);
    return true;
}

// Drops the pixels, the palette and the geometry. The type, JPEG quality, size limits and error
// text stay, which lets Decode start with this call and still honour limits set earlier.
void CxImage::Destroy()
{
    m_bits.clear();
    // clear() alone keeps the capacity, so the memory of a large picture would stay with an empty
    // image.
    m_bits.shrink_to_fit();
    m_palette.clear();
    m_nWidth = m_nHeight = m_nBpp = m_nStride = 0;
}

void CxImage::SetMaxDimensions(DWORD maxWidth, DWORD maxHeight)
{
    m_nMaxWidth = maxWidth ? std::min<DWORD>(maxWidth, 65535) : 65535;
    m_nMaxHeight = maxHeight ? std::min<DWORD>(maxHeight, 65535) : 65535;
}

// The sides come in signed so that a zero or negative value is refused before the casts to DWORD,
// where -1 would turn into a huge width.
bool CxImage::CheckDimensions(long width, long height) const
{
    if (width < 1 || height < 1)
        return false;
    if (static_cast<DWORD>(width) > m_nMaxWidth || static_cast<DWORD>(height) > m_nMaxHeight)
        return false;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kDefaultMaxPixels;
}

// Goes from the strongest evidence to the weakest: fixed signatures first, then header guesses.
// Moving a guess upwards would let it claim data that a signature identifies with more certainty.
DWORD CxImage::DetectType(const BYTE* data, DWORD size)
{
    // The size is tested before memcmp, so data shorter than a signature is not read past its end.
    auto starts = [&](const char* magic, DWORD n) { return size >= n && std::memcmp(data, magic, n) == 0; };
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return CXIMAGE_FORMAT_PNG;
    if (starts("\xFF\xD8\xFF", 3))
        return CXIMAGE_FORMAT_JPG;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return CXIMAGE_FORMAT_GIF;
    // Two forms count as JPEG 2000: the boxed file and the bare codestream. The lengths are
    // spelled out because the first signature starts with zero bytes, where a string length would
    // stop.
    if (starts("\0\0\0\x0CjP  \r\n\x87\n", 12) || starts("\xFF\x4F\xFF\x51", 4))
        return CXIMAGE_FORMAT_JP2;
    if (starts("BM", 2))
        return CXIMAGE_FORMAT_BMP;
    if (size >= 128 && data[0] == 0x0A && data[2] == 1)
        return CXIMAGE_FORMAT_PCX;
    // TGA and WBMP carry no magic: guess from a plausible header.
    if (size >= 18 && data[1] <= 1 && (data[2] == 1 || data[2] == 2 || data[2] == 3 || data[2] == 9 ||
                                       data[2] == 10 || data[2] == 11))
        return CXIMAGE_FORMAT_TGA;
    // Reached only by data that the TGA test above turned down. A caller that knows the format can
    // pass its type to Decode, which then skips detection.
    if (size >= 4 && data[0] == 0 && data[1] == 0)
        return CXIMAGE_FORMAT_WBMP;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// The codec fills this image itself, so the old content is cleared before it runs. For that reason
// data must not point into this image's own pixels.
bool CxImage::Decode(const BYTE* data, DWORD size, DWORD type)
{
    Destroy();
    m_strError.clear();
    if (!data || size == 0)
        return SetError("no data");
    // A type given by the caller is not compared with the data; detection runs only for the
    // unknown type.
    if (type == CXIMAGE_FORMAT_UNKNOWN)
        type = DetectType(data, size);
    bool ok = false;
    switch (type) {
    case CXIMAGE_FORMAT_BMP: ok = imagekit::DecodeBmp(data, size, *this); break;
    case CXIMAGE_FORMAT_GIF: ok = imagekit::DecodeGif(data, size, *this); break;
    case CXIMAGE_FORMAT_JPG: ok = imagekit::DecodeJpeg(data, size, *this); break;
    case CXIMAGE_FORMAT_PNG: ok = imagekit::DecodePng(data, size, *this); break;
    case CXIMAGE_FORMAT_TGA: ok = imagekit::DecodeTga(data, size, *this); break;
    case CXIMAGE_FORMAT_PCX: ok = imagekit::DecodePcx(data, size, *this); break;
    case CXIMAGE_FORMAT_WBMP: ok = imagekit::DecodeWbmp(data, size, *this); break;
    case CXIMAGE_FORMAT_JP2: ok = imagekit::DecodeJp2(data, size, *this); break;
    default: return SetError("unknown image format");
    }
    if (!ok) {
        // A reason that the codec recorded takes precedence over the general text.
        std::string error = m_strError.empty() ? "cannot decode image" : m_strError;
        // A codec may fail after it has created the image and filled some rows. Without this,
        // IsValid() would report a half-decoded picture as good.
        Destroy();
        m_strError = error;
        return false;
    }
    // Set last, so the image carries the type it was decoded as, whatever type the codec passed to
    // Create.
    m_nType = type;
    return true;
}

bool CxImage::Load(const char* path, DWORD type)
{
    Destroy();
    if (!path)
        return SetError("no path");
    // Never blocking at the open: a pipe or a device named like a picture
    // would wait for a writer for good. Only a regular file is read.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SetError("cannot open file");
    struct stat info {};
    // The check runs on the open descriptor, not on the path, so it describes the very file that
    // is read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return SetError("not a regular file");
    }
    // The upper bound is 2 GiB less one byte, which keeps the size within the DWORD that Decode
    // takes.
    if (info.st_size <= 0 || info.st_size > 0x7FFFFFFF) {
        ::close(fd);
        return SetError("file empty or too large");
    }
    std::vector<BYTE> bytes(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // read() may deliver less than asked, so the loop continues from the bytes it has. An
    // interrupted call is repeated; end of file or another error ends the loop, and the count
    // check below then refuses the partial content.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != bytes.size())
        return SetError("cannot read file");
    return Decode(bytes.data(), static_cast<DWORD>(bytes.size()), type);
}

// Encoders receive 24-bit rows, except that JPEG also takes an 8-bit image whose palette is the
// plain grey ramp. An 8-bit image with any other palette is raised first, even for JPEG.
bool CxImage::Encode(std::vector<BYTE>& out, DWORD type)
{
    out.clear();
    if (!IsValid())
        return SetError("no image to encode");
    // The raising is done on a copy, so encoding leaves this image's depth alone. The copy is
    // declared at function level because source may point to it until the encoder returns.
    CxImage raised;
    const CxImage* source = this;
    if (m_nBpp != 24 && !(type == CXIMAGE_FORMAT_JPG && IsGrey())) {
        raised = *this;
        if (!raised.IncreaseBpp(24))
            return SetError("cannot raise image to 24 bits");
        source = &raised;
    }
    bool ok = false;
    switch (type) {
    case CXIMAGE_FORMAT_JPG: ok = imagekit::EncodeJpeg(*source, m_nJpegQuality, out); break;
    case CXIMAGE_FORMAT_PNG: ok = imagekit::EncodePng(*source, out); break;
    case CXIMAGE_FORMAT_BMP: ok = imagekit::EncodeBmp(*source, out); break;
    case CXIMAGE_FORMAT_JP2: ok = imagekit::EncodeJp2(*source, out); break;
    default: return SetError("no encoder for this format");
    }
    return ok ? true : SetError("cannot encode image");
}

// The outputs are cleared first, so after a failure the caller holds a null buffer and size 0.
bool CxImage::Encode(BYTE*& buffer, long& size, DWORD type)
{
    buffer = nullptr;
    size = 0;
    std::vector<BYTE> out;
    if (!Encode(out, type))
        return false;
    // Taken from malloc because FreeMemory releases it with free().
    buffer = static_cast<BYTE*>(std::malloc(out.size()));
    if (!buffer)
        return SetError("out of memory");
    std::memcpy(buffer, out.data(), out.size());
    size = static_cast<long>(out.size());
    return true;
}

// Entry i must be exactly (i, i, i), so that an index is also a brightness. A palette of greys in
// another order is refused, because its indices could not be passed on as grey levels.
bool CxImage::IsGrey() const
{
    if (m_nBpp != 8)
        return false;
    for (int i = 0; i < 256; ++i)
        if (m_palette[i].rgbRed != i || m_palette[i].rgbGreen != i || m_palette[i].rgbBlue != i)
            return false;
    return true;
}

void CxImage::FreeMemory(void* buffer) { std::free(buffer); }

// Gives null for an empty image or a row past the top, whereas RowFromTop does no check and relies
// on its caller.
BYTE* CxImage::GetBits(DWORD row) { return IsValid() && row < m_nHeight ? m_bits.data() + row * m_nStride : nullptr; }

const BYTE* CxImage::GetBits(DWORD row) const
{
    return IsValid() && row < m_nHeight ? m_bits.data() + row * m_nStride : nullptr;
}

RGBQUAD CxImage::GetPixelColor(long x, long y) const
{
    if (!IsValid() || x < 0 || y < 0 || x >= static_cast<long>(m_nWidth) || y >= static_cast<long>(m_nHeight))
        return RGBQUAD{0, 0, 0, 0};
    const BYTE* p = RowFromTop(static_cast<DWORD>(y));
    if (m_nBpp == 8)
        return m_palette[p[x]];
    p += x * 3;
    return RGBQUAD{p[0], p[1], p[2], 0};
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD color)
{
    if (!IsValid() || x < 0 || y < 0 || x >= static_cast<long>(m_nWidth) || y >= static_cast<long>(m_nHeight))
        return;
    BYTE* p = RowFromTop(static_cast<DWORD>(y));
    // An 8-bit image cannot take a new colour, so the smallest squared distance over blue, green
    // and red decides. In the grey palette, pure red (255, 0, 0) becomes index 85: 170*170 +
    // 2*85*85 = 43350, while 84 and 86 both give 43353.
    if (m_nBpp == 8) {
        // The nearest palette entry stands for the colour.
        int best = 0;
        // Above the largest possible distance, 3*255*255 = 195075, so entry 0 is always accepted
        // as the first candidate.
        int bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            int db = m_palette[i].rgbBlue - color.rgbBlue;
            int dg = m_palette[i].rgbGreen - color.rgbGreen;
            int dr = m_palette[i].rgbRed - color.rgbRed;
            int distance = db * db + dg * dg + dr * dr;
            // The strict comparison keeps the lowest index when entries are equally near.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        p[x] = static_cast<BYTE>(best);
        return;
    }
    p += x * 3;
    p[0] = color.rgbBlue;
    p[1] = color.rgbGreen;
    p[2] = color.rgbRed;
}

// 0 is also the answer outside the image and for 24-bit images, so it does not prove that the
// pixel holds index 0.
BYTE CxImage::GetPixelIndex(long x, long y) const
{
    if (m_nBpp != 8 || x < 0 || y < 0 || x >= static_cast<long>(m_nWidth) || y >= static_cast<long>(m_nHeight))
        return 0;
    return RowFromTop(static_cast<DWORD>(y))[x];
}

void CxImage::SetPixelIndex(long x, long y, BYTE index)
{
    if (m_nBpp != 8 || x < 0 || y < 0 || x >= static_cast<long>(m_nWidth) || y >= static_cast<long>(m_nHeight))
        return;
    RowFromTop(static_cast<DWORD>(y))[x] = index;
}

// Recolours every pixel that holds this index, as the pixels themselves are not touched. Without a
// palette, as in a 24-bit or empty image, nothing happens.
void CxImage::SetPaletteColor(BYTE index, BYTE r, BYTE g, BYTE b)
{
    if (m_palette.size() == 256)
        m_palette[index] = RGBQUAD{b, g, r, 0};
}

// Replaces each index by its palette colour. An image already at 24 bits succeeds unchanged, so
// callers need not test the depth first.
bool CxImage::IncreaseBpp(DWORD bpp)
{
    if (!IsValid() || bpp != 24)
        return false;
    if (m_nBpp == 24)
        return true;
    CxImage result;
    result.Create(m_nWidth, m_nHeight, 24, m_nType);
    for (DWORD y = 0; y < m_nHeight; ++y) {
        // Both rows are counted from the bottom, so the row order carries over without a turn.
        const BYTE* src = GetBits(y);
        BYTE* dst = result.GetBits(y);
        for (DWORD x = 0; x < m_nWidth; ++x) {
            const RGBQUAD& c = m_palette[src[x]];
            dst[x * 3] = c.rgbBlue;
            dst[x * 3 + 1] = c.rgbGreen;
            dst[x * 3 + 2] = c.rgbRed;
        }
    }
    return CopyResultTo(result, nullptr);
}

// Keeps this image's settings in the result, then moves it to the target
// or into this image.
bool CxImage::CopyResultTo(CxImage& result, CxImage* target)
{
    // The move below replaces the whole target object. Without these copies, an in-place operation
    // would reset the type, JPEG quality and size limits to their defaults.
    result.m_nType = m_nType;
    result.m_nJpegQuality = m_nJpegQuality;
    result.m_nMaxWidth = m_nMaxWidth;
    result.m_nMaxHeight = m_nMaxHeight;
    // Create gave the result a grey palette, but its indices were copied from this image and mean
    // the right colours only with this image's palette.
    if (result.m_nBpp == 8 && m_nBpp == 8)
        result.m_palette = m_palette;
    // The result is emptied by the move, so callers return straight after this call.
    if (target)
        *target = std::move(result);
    else
        *this = std::move(result);
    return true;
}

// The rectangle is clipped to the image rather than refused: on a width of 100, left -10 and right
// 250 become 0 and 100. Only a rectangle with nothing inside the image fails, and the target is
// then left untouched.
bool CxImage::Crop(long left, long top, long right, long bottom, CxImage* target)
{
    if (!IsValid())
        return false;
    left = std::max(0L, left);
    top = std::max(0L, top);
    right = std::min(static_cast<long>(m_nWidth), right);
    bottom = std::min(static_cast<long>(m_nHeight), bottom);
    if (right <= left || bottom <= top)
        return false;
    CxImage result;
    if (!result.Create(static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), m_nBpp))
        return false;
    // Offsets and lengths count bytes, so columns are multiplied by 1 or 3 depending on the depth.
    const DWORD pixel = BytesPerPixel();
    for (long y = top; y < bottom; ++y)
        std::memcpy(result.RowFromTop(static_cast<DWORD>(y - top)), RowFromTop(static_cast<DWORD>(y)) + left * pixel,
                    static_cast<size_t>(right - left) * pixel);
    return CopyResultTo(result, target);
}

// Exchanges rows from both ends towards the middle through one spare row. With an odd height the
// middle row stays put: 5 rows swap 0 with 4 and 1 with 3.
bool CxImage::Flip()
{
    if (!IsValid())
        return false;
    std::vector<BYTE> row(m_nStride);
    for (DWORD y = 0; y < m_nHeight / 2; ++y) {
        BYTE* a = GetBits(y);
        BYTE* b = GetBits(m_nHeight - 1 - y);
        std::memcpy(row.data(), a, m_nStride);
        std::memcpy(a, b, m_nStride);
        std::memcpy(b, row.data(), m_nStride);
    }
    return true;
}

bool CxImage::Mirror()
{
    if (!IsValid())
        return false;
    const DWORD pixel = BytesPerPixel();
    for (DWORD y = 0; y < m_nHeight; ++y) {
        BYTE* row = GetBits(y);
        // Create allows no width below 1, so the subtraction cannot wrap, and a single column
        // swaps nothing.
        for (DWORD l = 0, r = m_nWidth - 1; l < r; ++l, --r)
            for (DWORD k = 0; k < pixel; ++k)
                std::swap(row[l * pixel + k], row[r * pixel + k]);
    }
    return true;
}

namespace {

// Source pixel for each target pixel of a quarter or half turn, in top-down
// coordinates of the source.
enum class Turn { Left, Right, Half };

}  // namespace

// Walks the target and looks up the source pixel for each position, so every target pixel is
// written exactly once. With a source 3 wide and 2 high, Left takes target (0, 0) from source (2,
// 0), the top right corner, and Right takes it from (0, 1), the bottom left. The result must be
// another object than the source, because Create clears it first.
static bool TurnImage(const CxImage& source, Turn turn, CxImage& result)
{
    const DWORD w = source.GetWidth();
    const DWORD h = source.GetHeight();
    const bool quarter = turn != Turn::Half;
    // A quarter turn exchanges width and height.
    if (!result.Create(quarter ? h : w, quarter ? w : h, source.GetBpp()))
        return false;
    const DWORD pixel = source.GetBpp() / 8;
    for (DWORD ty = 0; ty < result.GetHeight(); ++ty) {
        BYTE* dst = result.RowFromTop(ty);
        for (DWORD tx = 0; tx < result.GetWidth(); ++tx) {
            DWORD sx = 0;
            DWORD sy = 0;
            switch (turn) {
            case Turn::Left: sx = w - 1 - ty; sy = tx; break;   // counter-clockwise
            case Turn::Right: sx = ty; sy = h - 1 - tx; break;  // clockwise
            case Turn::Half: sx = w - 1 - tx; sy = h - 1 - ty; break;
            }
            std::memcpy(dst + tx * pixel, source.RowFromTop(sy) + sx * pixel, pixel);
        }
    }
    return true;
}

// The turn goes into a separate result, and CopyResultTo runs only once it has succeeded, so a
// failure changes neither this image nor the target.
bool CxImage::RotateLeft(CxImage* target)
{
    CxImage result;
    return IsValid() && TurnImage(*this, Turn::Left, result) && CopyResultTo(result, target);
}

bool CxImage::RotateRight(CxImage* target)
{
    CxImage result;
    return IsValid() && TurnImage(*this, Turn::Right, result) && CopyResultTo(result, target);
}

bool CxImage::Rotate180(CxImage* target)
{
    CxImage result;
    return IsValid() && TurnImage(*this, Turn::Half, result) && CopyResultTo(result, target);
}

namespace {

// Cubic convolution weight (a = -0.5).
double Cubic(double t)
{
    // The curve is symmetric, 1 at distance 0, and 0 at distances 1 and 2. Halfway between two
    // pixels the four weights are -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
    t = std::fabs(t);
    if (t < 1.0)
        return (1.5 * t - 2.5) * t * t + 1.0;
    if (t < 2.0)
        return ((-0.5 * t + 2.5) * t - 4.0) * t + 2.0;
    return 0.0;
}

// Weights of one output position along one axis. When shrinking, the kernel
// is widened by the scale so that every source pixel contributes.
struct Taps {
    // May be negative near the left or top edge; ResampleBicubic clamps the positions when it
    // reads. weights[k] belongs to source position first + k.
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> MakeTaps(DWORD sourceSize, DWORD targetSize)
{
    std::vector<Taps> taps(targetSize);
    const double scale = static_cast<double>(sourceSize) / targetSize;
    const double stretch = std::max(1.0, scale);
    const double support = 2.0 * stretch;
    for (DWORD i = 0; i < targetSize; ++i) {
        // The halves align pixel centres instead of left edges. At equal sizes the centre is
        // exactly i, the neighbours weigh 0 and the picture comes out unchanged.
        const double centre = (i + 0.5) * scale - 0.5;
        int first = static_cast<int>(std::floor(centre - support)) + 1;
        int last = static_cast<int>(std::floor(centre + support));
        Taps& t = taps[i];
        t.first = first;
        double sum = 0.0;
        for (int s = first; s <= last; ++s) {
            double w = Cubic((s - centre) / stretch);
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        // Sampled weights need not add up to 1. Dividing by their sum keeps a flat area at its own
        // brightness.
        for (float& w : t.weights)
            w = static_cast<float>(w / sum);
    }
    return taps;
}

// The negative weights can push a sum below 0 or above 255 next to a sharp edge, and a bare cast
// would not limit it. Adding 0.5 rounds to the nearest value, so 127.5 gives 128.
BYTE ClampToByte(float v) { return static_cast<BYTE>(v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<int>(v + 0.5f)); }

// Filters along rows first, then along columns, so the tap counts of the two axes add up instead
// of multiplying. Both images must be 24-bit, and the result must already have its final size,
// from which the weights are derived.
void ResampleBicubic(const CxImage& source, CxImage& result)
{
    const DWORD sw = source.GetWidth();
    const DWORD sh = source.GetHeight();
    const DWORD tw = result.GetWidth();
    const DWORD th = result.GetHeight();
    const std::vector<Taps> columns = MakeTaps(sw, tw);
    const std::vector<Taps> rows = MakeTaps(sh, th);
    // Horizontal pass into a float buffer of th source rows by tw columns.
    std::vector<float> across(static_cast<size_t>(sh) * tw * 3);
    for (DWORD y = 0; y < sh; ++y) {
        const BYTE* src = source.RowFromTop(y);
        float* dst = &across[static_cast<size_t>(y) * tw * 3];
        for (DWORD x = 0; x < tw; ++x) {
            float b = 0, g = 0, r = 0;
            const Taps& t = columns[x];
            for (size_t k = 0; k < t.weights.size(); ++k) {
                // Positions outside the row repeat the edge pixel, so the weights still add up to
                // 1 at the borders.
                const int sx = std::clamp(t.first + static_cast<int>(k), 0, static_cast<int>(sw) - 1);
                const BYTE* p = src + sx * 3;
                b += p[0] * t.weights[k];
                g += p[1] * t.weights[k];
                r += p[2] * t.weights[k];
            }
            dst[x * 3] = b;
            dst[x * 3 + 1] = g;
            dst[x * 3 + 2] = r;
        }
    }
    // The vertical pass combines the unrounded floats of the first one. Rounding and clamping wait
    // until here, so overshoot from the first pass still counts in the sum.
    for (DWORD y = 0; y < th; ++y) {
        BYTE* dst = result.RowFromTop(y);
        const Taps& t = rows[y];
        for (DWORD x = 0; x < tw; ++x) {
            float b = 0, g = 0, r = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const int sy = std::clamp(t.first + static_cast<int>(k), 0, static_cast<int>(sh) - 1);
                const float* p = &across[(static_cast<size_t>(sy) * tw + x) * 3];
                b += p[0] * t.weights[k];
                g += p[1] * t.weights[k];
                r += p[2] * t.weights[k];
            }
            dst[x * 3] = ClampToByte(b);
            dst[x * 3 + 1] = ClampToByte(g);
            dst[x * 3 + 2] = ClampToByte(r);
        }
    }
}

}  // namespace

// The result is 24-bit even when this image has 8 bits, because blended colours need not exist in
// a palette. An in-place call therefore changes the depth as well as the size.
bool CxImage::Resample(long width, long height, int mode, CxImage* target)
{
    if (!IsValid() || width < 1 || height < 1 || width > 65535 || height > 65535)
        return false;
    if (mode != CXIMAGE_RESAMPLE_NEAREST && mode != CXIMAGE_RESAMPLE_BICUBIC)
        return false;
    // Works on a copy, so this image keeps its depth and pixels if a later step fails.
    CxImage source = *this;
    if (!source.IncreaseBpp(24))
        return false;
    CxImage result;
    if (!result.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 24))
        return false;
    if (mode == CXIMAGE_RESAMPLE_NEAREST) {
        for (long y = 0; y < height; ++y) {
            // The integer division rounds down: 10 rows reduced to 4 take rows 0, 2, 5 and 7. As y
            // stays below height, the row stays below m_nHeight.
            const BYTE* src = source.RowFromTop(static_cast<DWORD>(static_cast<uint64_t>(y) * m_nHeight / height));
            BYTE* dst = result.RowFromTop(static_cast<DWORD>(y));
            // The division comes before the times 3, so the offset falls on a whole pixel: at x =
            // 1, going from 10 to 4 columns, 1 * 10 / 4 * 3 is 6, the start of pixel 2.
            for (long x = 0; x < width; ++x)
                std::memcpy(dst + x * 3, src + static_cast<uint64_t>(x) * m_nWidth / width * 3, 3);
        }
    } else {
        ResampleBicubic(source, result);
    }
    return CopyResultTo(result, target);
}
