// Wireless bitmap reading: type 0, one bit a pixel, white for a set bit.
#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// A multi-byte integer: seven bits a byte, high bit set on all but the last.
bool ReadMultiByte(const BYTE* data, size_t size, size_t& at, long& value)
{
    // The bytes 0x81 0x20 give (1 << 7) | 0x20 = 160. Four bytes carry at most 28 bits, so the
    // value cannot overflow a 32-bit long; a fourth byte that still asks for more is a failure.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= size)
            return false;
        const BYTE b = data[at++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

}  // namespace

bool DecodeWbmp(const BYTE* data, size_t size, CxImage& out)
{
    size_t at = 0;
    long type = 0, width = 0, height = 0;
    // The tests run from left to right and move the offset as they go: first the type, then the
    // fixed header byte, which must also be 0.
    if (!ReadMultiByte(data, size, at, type) || type != 0 || at >= size || data[at++] != 0)
        return out.SetError("not a WBMP image");
    if (!ReadMultiByte(data, size, at, width) || !ReadMultiByte(data, size, at, height))
        return out.SetError("WBMP header truncated");
    if (!out.CheckDimensions(width, height))
        return out.SetError("image too large or empty");
    // Rows are padded to whole bytes, so 10 pixels take 2.
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    if (rowBytes * static_cast<size_t>(height) > size - at)
        return out.SetError("WBMP data truncated");
    if (!out.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 8, CXIMAGE_FORMAT_WBMP))
        return false;
    // The pixel bit is stored directly as the palette index.
    out.SetPaletteColor(0, 0, 0, 0);
    out.SetPaletteColor(1, 255, 255, 255);
    for (long y = 0; y < height; ++y) {
        const BYTE* src = data + at + rowBytes * static_cast<size_t>(y);
        BYTE* row = out.RowFromTop(static_cast<DWORD>(y));
        // The leftmost pixel is the highest bit: x = 10 is read from byte 1, shifted down by 5.
        for (long x = 0; x < width; ++x)
            row[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return true;
}

}  // namespace imagekit
