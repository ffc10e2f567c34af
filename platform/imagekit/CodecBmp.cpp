// Windows bitmap reading (1, 4, 8, 16, 24 and 32 bits, uncompressed or with
// bit fields, bottom-up or top-down) and 24-bit writing.
#include <cstring>

#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// Position and width of a channel mask, to scale its value to 8 bits.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;
    // Channels under 8 bits are stretched so that full stays full: 5-bit 31 gives 255 and 16 gives
    // 131. Wider ones keep their top 8 bits. The zero-mask return also avoids dividing by zero
    // when bits is 0.
    BYTE Value(DWORD pixel) const
    {
        if (!mask)
            return 0;
        DWORD v = (pixel & mask) >> shift;
        return static_cast<BYTE>(bits >= 8 ? v >> (bits - 8) : (v * 255) / ((1u << bits) - 1));
    }
};

// Finds the lowest set bit, then counts the run of ones above it: 0x03E0 gives shift 5 and 5 bits.
// The zero return is needed for the first loop to end, and the limit of 32 keeps the second from
// shifting by the full width.
Channel MakeChannel(DWORD mask)
{
    Channel c;
    c.mask = mask;
    if (!mask)
        return c;
    while (!((mask >> c.shift) & 1))
        ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1))
        ++c.bits;
    return c;
}

}  // namespace

bool DecodeBmp(const BYTE* data, size_t size, CxImage& out)
{
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        return out.SetError("not a BMP image");
    const DWORD pixelOffset = ReadLe32(data + 10);
    const DWORD headerSize = ReadLe32(data + 14);
    const long width = static_cast<int32_t>(ReadLe32(data + 18));
    const long rawHeight = static_cast<int32_t>(ReadLe32(data + 22));
    const DWORD planes = ReadLe16(data + 26);
    const DWORD bits = ReadLe16(data + 28);
    const DWORD compression = ReadLe32(data + 30);
    // The size test above makes size - 14 unable to wrap. INT32_MIN is refused because its
    // negation does not fit in 32 bits.
    if (headerSize < 40 || headerSize > size - 14 || planes != 1 || rawHeight == INT32_MIN)
        return out.SetError("inconsistent BMP header");
    const bool topDown = rawHeight < 0;
    const long height = topDown ? -rawHeight : rawHeight;
    if (!out.CheckDimensions(width, height))
        return out.SetError("image too large or empty");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return out.SetError("unsupported BMP depth");
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        return out.SetError("unsupported BMP compression");
    // Rows are padded to four bytes: 5 pixels of 24 bits are 15 bytes, stored as 16. The
    // arithmetic is 64-bit so large sizes do not wrap.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first so the subtraction cannot wrap. This one check covers every row
    // read in the loop below.
    if (pixelOffset > size || stride * static_cast<uint64_t>(height) > size - pixelOffset)
        return out.SetError("BMP data truncated");

    Channel red, green, blue;
    if (compression == 3) {
        // The masks follow the 40-byte header, and larger headers hold them at the same place, so
        // headerSize is not used.
        const size_t maskAt = 14 + 40;
        if (size < maskAt + 12)
            return out.SetError("BMP masks missing");
        red = MakeChannel(ReadLe32(data + maskAt));
        green = MakeChannel(ReadLe32(data + maskAt + 4));
        blue = MakeChannel(ReadLe32(data + maskAt + 8));
    } else if (bits == 16) {
        red = MakeChannel(0x7C00);
        green = MakeChannel(0x03E0);
        blue = MakeChannel(0x001F);
    } else {
        red = MakeChannel(0xFF0000);
        green = MakeChannel(0x00FF00);
        blue = MakeChannel(0x0000FF);
    }

    // 1-bit and 4-bit pixels are widened to one index byte each; every depth above 8 becomes
    // 24-bit.
    const bool indexed = bits <= 8;
    if (!out.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), indexed ? 8 : 24, CXIMAGE_FORMAT_BMP))
        return false;
    if (indexed) {
        const size_t tableAt = 14 + headerSize;
        DWORD count = ReadLe32(data + 46);
        // Zero means a full table, and a larger count is cut to what the depth can index, 16
        // entries for 4 bits.
        if (count == 0 || count > (1u << bits))
            count = 1u << bits;
        // Stops where the pixels or the data begin to run out, so a short table sets only the
        // entries it has. Each entry takes four bytes, blue first.
        for (DWORD i = 0; i < count && tableAt + i * 4 + 4 <= pixelOffset && tableAt + i * 4 + 4 <= size; ++i) {
            const BYTE* e = data + tableAt + i * 4;
            out.SetPaletteColor(static_cast<BYTE>(i), e[2], e[1], e[0]);
        }
    }
    for (long y = 0; y < height; ++y) {
        const BYTE* src = data + pixelOffset + stride * static_cast<uint64_t>(y);
        // A file with positive height stores its bottom row first.
        BYTE* dst = topDown ? out.RowFromTop(static_cast<DWORD>(y)) : out.GetBits(static_cast<DWORD>(y));
        for (long x = 0; x < width; ++x) {
            switch (bits) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1; break;
            case 4: dst[x] = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
            case 8: dst[x] = src[x]; break;
            case 24: std::memcpy(dst + x * 3, src + x * 3, 3); break;
            default: {
                const DWORD pixel = bits == 16 ? ReadLe16(src + x * 2) : ReadLe32(src + x * 4);
                dst[x * 3] = blue.Value(pixel);
                dst[x * 3 + 1] = green.Value(pixel);
                dst[x * 3 + 2] = red.Value(pixel);
            }
            }
        }
    }
    return true;
}

// The header written is always for 24 bits and nothing is converted, so the image must already be
// 24-bit with rows padded to four bytes. The height goes out positive, which declares the rows as
// bottom-up.
bool EncodeBmp(const CxImage& image, std::vector<BYTE>& out)
{
    const DWORD stride = image.GetEffWidth();
    const DWORD pixels = stride * image.GetHeight();
    out.clear();
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, 54 + pixels);
    PutLe32(out, 0);
    PutLe32(out, 54);
    PutLe32(out, 40);
    PutLe32(out, image.GetWidth());
    PutLe32(out, image.GetHeight());
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);
    PutLe32(out, pixels);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    const BYTE* bits = image.GetBits();
    out.insert(out.end(), bits, bits + pixels);
    return true;
}

}  // namespace imagekit
