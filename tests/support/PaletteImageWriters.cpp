// Palette-file and compressed-PID writers for fixtures (see PaletteImageWriters.h).
#include "tests/support/PaletteImageWriters.h"

#include <algorithm>

#include "libs/core/ByteOrder.h"

namespace {

// Builds palette files and run-length images in memory, with numbers in little-endian order at
// fixed header offsets. The palette writers take the same 768 bytes of triples and place them as
// each format wants: alone, as a colour table before the pixels, or behind a marker after them.
// The run-length writer fills a 32-byte header, appends the coded rows and ends with the palette
// if there is one.
constexpr uint32_t kCompressed = 0x20;
constexpr uint32_t kPaletteAtEnd = 0x80;
constexpr uint32_t kTransparentIndex = 0x100;
// A length shares its byte with the 0x80 gap bit, which leaves seven bits for it.
constexpr int kMaxRun = 127;

// Overwrites bytes in place, so the buffer must already reach four bytes past the offset.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) { WriteLe32(out.data() + at, value); }

}  // namespace

RgbPalette MakeTestPalette()
{
    RgbPalette rgb(768);
    for (int i = 0; i < 256; ++i) {
        rgb[i * 3] = static_cast<uint8_t>(i);
        rgb[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        // The cast wraps the product: entry 100 has blue 700 mod 256, which is 188.
        rgb[i * 3 + 2] = static_cast<uint8_t>(i * 7);
    }
    return rgb;
}

std::vector<uint8_t> WritePalFile(const RgbPalette& rgb) { return rgb; }

std::vector<uint8_t> WriteBmpPaletteFile(const RgbPalette& rgb)
{
    // BMP rows are padded to four bytes. A side of 32 needs no padding.
    constexpr int kSide = 32;
    // File header, info header and 256 entries of four bytes: the pixels begin at 1078.
    constexpr uint32_t kPixelsAt = 14 + 40 + 1024;
    std::vector<uint8_t> out(kPixelsAt + kSide * kSide, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, kPixelsAt);
    Put32(out, 14, 40);
    Put32(out, 18, kSide);
    Put32(out, 22, kSide);
    WriteLe16(out.data() + 26, 1);
    WriteLe16(out.data() + 28, 8);
    Put32(out, 46, 256);
    for (int i = 0; i < 256; ++i) {
        // BMP entries run blue, green, red. The fourth byte keeps its zero from the fill.
        out[54 + i * 4] = rgb[i * 3 + 2];
        out[54 + i * 4 + 1] = rgb[i * 3 + 1];
        out[54 + i * 4 + 2] = rgb[i * 3];
    }
    for (int i = 0; i < kSide * kSide; ++i)
        out[kPixelsAt + i] = static_cast<uint8_t>(i);
    return out;
}

std::vector<uint8_t> WritePcxPaletteFile(const RgbPalette& rgb, int width, int height)
{
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[2] = 1;
    out[3] = 8;
    // PCX stores the last column and row, not the size: a width of 4 is written as 3.
    WriteLe16(out.data() + 8, static_cast<uint16_t>(width - 1));
    WriteLe16(out.data() + 10, static_cast<uint16_t>(height - 1));
    out[65] = 1;
    // Rounds up to an even line length: 5 becomes 6, and the added byte is coded as index 0.
    const int line = (width + 1) & ~1;
    WriteLe16(out.data() + 66, static_cast<uint16_t>(line));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < line; ++x) {
            // Every byte as a run of one, so that any value can be coded.
            out.push_back(0xC1);
            out.push_back(static_cast<uint8_t>(x < width ? x + y : 0));
        }
    // This marker byte tells a reader that the 768 palette bytes follow.
    out.push_back(0x0C);
    out.insert(out.end(), rgb.begin(), rgb.end());
    return out;
}

std::vector<uint8_t> WriteRlePid(const SRlePidImage& image)
{
    std::vector<uint8_t> out(32, 0);
    uint32_t flags = image.flags | kCompressed;
    if (!image.palette.empty())
        flags |= kPaletteAtEnd;
    if (image.transparentIndex >= 0)
        flags |= kTransparentIndex;
    Put32(out, 4, flags);
    Put32(out, 8, static_cast<uint32_t>(image.width));
    Put32(out, 12, static_cast<uint32_t>(image.height));
    Put32(out, 16, static_cast<uint32_t>(image.offsetX));
    Put32(out, 20, static_cast<uint32_t>(image.offsetY));
    Put32(out, 24, static_cast<uint32_t>(image.transparentIndex));
    for (int y = 0; y < image.height; ++y) {
        const int* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (int x = 0; x < image.width;) {
            const bool clear = row[x] == SRlePidImage::kRleClear;
            int n = 1;
            // A run ends at the row's end, at 127 pixels or where opaque and clear meet. The row
            // 5, 5, clear, clear, clear is coded as 02 05 05 83.
            while (x + n < image.width && n < kMaxRun && (row[x + n] == SRlePidImage::kRleClear) == clear)
                ++n;
            if (clear) {
                out.push_back(static_cast<uint8_t>(0x80 | n));
            } else {
                out.push_back(static_cast<uint8_t>(n));
                for (int i = 0; i < n; ++i)
                    out.push_back(static_cast<uint8_t>(row[x + i]));
            }
            x += n;
        }
    }
    out.insert(out.end(), image.palette.begin(), image.palette.end());
    return out;
}
