// PCX reading: 8-bit images with the palette at the end, and 24-bit images
// of three planes. Rows are run-length coded at their even line length.
#include <cstring>

#include "platform/imagekit/Codecs.h"

namespace imagekit {

// Validates the 128-byte header and, for one plane, the trailing palette, then unpacks a scan line
// at a time into a buffer and copies it to the image row. The checks come before Create, while
// data that ends early is noticed only during unpacking, when the image already holds some rows.
bool DecodePcx(const BYTE* data, size_t size, CxImage& out)
{
    if (size < 128 || data[0] != 0x0A || data[2] != 1)
        return out.SetError("not a PCX image");
    const long xMin = static_cast<int16_t>(ReadLe16(data + 4));
    const long yMin = static_cast<int16_t>(ReadLe16(data + 6));
    const long xMax = static_cast<int16_t>(ReadLe16(data + 8));
    const long yMax = static_cast<int16_t>(ReadLe16(data + 10));
    const DWORD bits = data[3];
    const DWORD planes = data[65];
    const DWORD lineBytes = ReadLe16(data + 66);
    if (xMax < xMin || yMax < yMin)
        return out.SetError("inconsistent PCX header");
    // The corners are inclusive: 0 to 639 is 640 pixels.
    const long width = xMax - xMin + 1;
    const long height = yMax - yMin + 1;
    if (!out.CheckDimensions(width, height))
        return out.SetError("image too large or empty");
    if (bits != 8 || (planes != 1 && planes != 3))
        return out.SetError("unsupported PCX depth");
    // The length is per plane and padded to an even count, so a width of 5 needs at least 6. Being
    // no shorter than the width, it keeps the copies below inside the line buffer.
    if (lineBytes < static_cast<DWORD>(width) || (lineBytes & 1))
        return out.SetError("inconsistent PCX line length");
    size_t end = size;
    if (planes == 1) {
        // The palette is the last 769 bytes, a 0x0C mark and 256 colours of three bytes. Pixel
        // data must end before the mark, or a truncated picture would read colours as runs.
        if (size < 128 + 769 || data[size - 769] != 0x0C)
            return out.SetError("PCX palette missing");
        end = size - 769;
    }
    if (!out.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), planes == 1 ? 8 : 24, CXIMAGE_FORMAT_PCX))
        return false;
    if (planes == 1) {
        const BYTE* palette = data + size - 768;
        for (int i = 0; i < 256; ++i)
            out.SetPaletteColor(static_cast<BYTE>(i), palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]);
    }
    // Holds the planes of one scan line one after another, 18 bytes for three planes of 6.
    std::vector<BYTE> line(static_cast<size_t>(lineBytes) * planes);
    size_t at = 128;
    for (long y = 0; y < height; ++y) {
        // A run may not cross the end of a scan line.
        size_t filled = 0;
        while (filled < line.size()) {
            if (at >= end)
                return out.SetError("PCX data truncated");
            BYTE value = data[at++];
            size_t count = 1;
            // Two set top bits mark a run with its length in the other six: 0xC5 0x20 stands for
            // five bytes of 0x20. A length of 0 fills nothing but still consumes two bytes, so the
            // loop moves on.
            if ((value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                if (at >= end)
                    return out.SetError("PCX data truncated");
                value = data[at++];
            }
            // Cuts the run to the room left, which keeps the memset within the buffer.
            if (count > line.size() - filled)
                count = line.size() - filled;
            std::memset(line.data() + filled, value, count);
            filled += count;
        }
        BYTE* row = out.RowFromTop(static_cast<DWORD>(y));
        if (planes == 1) {
            std::memcpy(row, line.data(), static_cast<size_t>(width));
        } else {
            for (long x = 0; x < width; ++x) {
                // The planes come as red, green, blue, lineBytes apart; padding after the last
                // pixel is left out.
                row[x * 3 + 2] = line[static_cast<size_t>(x)];
                row[x * 3 + 1] = line[lineBytes + static_cast<size_t>(x)];
                row[x * 3] = line[2 * static_cast<size_t>(lineBytes) + static_cast<size_t>(x)];
            }
        }
    }
    return true;
}

}  // namespace imagekit
