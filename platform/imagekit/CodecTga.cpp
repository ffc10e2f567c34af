// Targa reading: colour-mapped, true-colour (15, 16, 24, 32 bits) and grey
// images, plain or run-length coded, with either origin.
#include <cstring>

#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// Reads one pixel of the file into blue, green, red.
void ReadColour(const BYTE* p, DWORD bytes, BYTE* bgr)
{
    // Five bits a channel with blue lowest; the top bit is ignored. Multiplying by 255 / 31 maps
    // 31 to 255 and 16 to 131. In the other branch a fourth byte, if the pixel has one, is never
    // looked at.
    if (bytes == 2) {
        const DWORD v = ReadLe16(p);
        bgr[0] = static_cast<BYTE>((v & 0x1F) * 255 / 31);
        bgr[1] = static_cast<BYTE>(((v >> 5) & 0x1F) * 255 / 31);
        bgr[2] = static_cast<BYTE>(((v >> 10) & 0x1F) * 255 / 31);
    } else {
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }
}

}  // namespace

// Checks the 18-byte header, loads the colour map if the pixels are indices, then decodes pixel by
// pixel. The offset at runs through the ID field, map and pixels in file order, and each read is
// preceded by a test against the size.
bool DecodeTga(const BYTE* data, size_t size, CxImage& out)
{
    if (size < 18)
        return out.SetError("not a TGA image");
    const DWORD idLength = data[0];
    const DWORD mapType = data[1];
    const DWORD imageType = data[2];
    const DWORD mapFirst = ReadLe16(data + 3);
    const DWORD mapLength = ReadLe16(data + 5);
    const DWORD mapBits = data[7];
    const long width = static_cast<long>(ReadLe16(data + 12));
    const long height = static_cast<long>(ReadLe16(data + 14));
    const DWORD bits = data[16];
    const bool topDown = (data[17] & 0x20) != 0;
    const bool rightToLeft = (data[17] & 0x10) != 0;
    // Bit 3 of the type marks run-length coding and the rest gives the kind: type 10 is kind 2,
    // true colour, with runs.
    const DWORD kind = imageType & ~8u;
    const bool rle = (imageType & 8u) != 0;
    if (mapType > 1 || (kind != 1 && kind != 2 && kind != 3) || imageType > 11)
        return out.SetError("unsupported TGA type");
    if (!out.CheckDimensions(width, height))
        return out.SetError("image too large or empty");
    const bool indexed = kind == 1 || kind == 3;
    if (kind == 1 && (mapType != 1 || bits != 8 || (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)))
        return out.SetError("inconsistent TGA header");
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return out.SetError("unsupported TGA depth");
    if (kind == 3 && bits != 8)
        return out.SetError("unsupported TGA depth");
    size_t at = 18 + idLength;
    // Rounds up to whole bytes, so 15-bit entries take 2.
    const DWORD mapBytes = (mapBits + 7) / 8;
    // Counted for any kind, because a true-colour file may carry a map too; it is then stepped
    // over without being used.
    const size_t mapSize = mapType == 1 ? static_cast<size_t>(mapLength) * mapBytes : 0;
    if (at + mapSize > size)
        return out.SetError("TGA data truncated");
    if (!out.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), indexed ? 8 : 24, CXIMAGE_FORMAT_TGA))
        return false;
    if (kind == 1) {
        // The first stored entry belongs to index mapFirst, not 0. Entries that would land beyond
        // 255 are dropped, as the palette has no place for them.
        for (DWORD i = 0; i < mapLength && mapFirst + i < 256; ++i) {
            BYTE bgr[3];
            // A 4-byte entry is read as three bytes, while the step between entries stays
            // mapBytes.
            ReadColour(data + at + i * mapBytes, mapBytes == 2 ? 2 : 3, bgr);
            out.SetPaletteColor(static_cast<BYTE>(mapFirst + i), bgr[2], bgr[1], bgr[0]);
        }
    }
    at += mapSize;

    const DWORD pixelBytes = (bits + 7) / 8;
    const uint64_t total = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    uint64_t done = 0;
    DWORD runLeft = 0;
    bool runRepeats = false;
    const BYTE* runPixel = nullptr;
    // Counts pixels across the whole picture rather than per row, so a run may continue from one
    // row into the next. The run state therefore lives outside the loop.
    while (done < total) {
        const BYTE* src = nullptr;
        if (rle) {
            if (runLeft == 0) {
                if (at >= size)
                    return out.SetError("TGA data truncated");
                const BYTE header = data[at++];
                // The low seven bits hold the length less one: 0x83 repeats the next pixel 4
                // times, 0x03 announces 4 separate pixels.
                runLeft = (header & 0x7F) + 1u;
                runRepeats = (header & 0x80) != 0;
                if (runRepeats) {
                    if (at + pixelBytes > size)
                        return out.SetError("TGA data truncated");
                    // Points into the input, and the offset moves past the pixel once, however
                    // often it is repeated.
                    runPixel = data + at;
                    at += pixelBytes;
                }
            }
            if (runRepeats) {
                src = runPixel;
            } else {
                if (at + pixelBytes > size)
                    return out.SetError("TGA data truncated");
                src = data + at;
                at += pixelBytes;
            }
            --runLeft;
        } else {
            if (at + pixelBytes > size)
                return out.SetError("TGA data truncated");
            src = data + at;
            at += pixelBytes;
        }
        // At a width of 100, pixel 250 is in file row 2 at x = 50, or at x = 49 when rows run from
        // right to left.
        const DWORD fileY = static_cast<DWORD>(done / static_cast<uint64_t>(width));
        DWORD x = static_cast<DWORD>(done % static_cast<uint64_t>(width));
        if (rightToLeft)
            x = static_cast<DWORD>(width) - 1 - x;
        // Without the top-down bit the file starts with the bottom row, so its row number goes to
        // GetBits instead of RowFromTop.
        BYTE* row = topDown ? out.RowFromTop(fileY) : out.GetBits(fileY);
        if (indexed)
            row[x] = src[0];
        else
            ReadColour(src, pixelBytes, row + x * 3);
        ++done;
    }
    return true;
}

}  // namespace imagekit
