// Our own writers of the palette files (PAL, BMP, PCX) and of compressed
// (run-length) PID images, so that tests and fuzz seeds build their fixtures.
#pragma once
#include <cstdint>
#include <vector>

// 256 red, green, blue triples.
using RgbPalette = std::vector<uint8_t>;
// A palette whose entry i is (i, 255 - i, i * 7 mod 256): every entry differs.
RgbPalette MakeTestPalette();

// A PAL file: the triples.
std::vector<uint8_t> WritePalFile(const RgbPalette& rgb);
// An 8-bit 32 by 32 BMP whose colour table is the palette.
std::vector<uint8_t> WriteBmpPaletteFile(const RgbPalette& rgb);
// An 8-bit PCX of width by height indices (x + y) that ends in the palette.
std::vector<uint8_t> WritePcxPaletteFile(const RgbPalette& rgb, int width = 4, int height = 2);

// A compressed PID image: indices 0..255, or kRleClear for a transparent pixel.
struct SRlePidImage {
    static constexpr int kRleClear = -1;
    int width = 0;
    int height = 0;
    std::vector<int> pixels;  // rows top to bottom
    uint32_t flags = 0;       // besides the compressed flag; 0x80 is set when a palette is given
    RgbPalette palette;       // empty: none ends the data
    int transparentIndex = -1;  // written at byte 24 with flag 0x100
    int32_t offsetX = 0, offsetY = 0;
};
// Rows as runs: opaque runs of at most 127 indices, gaps of at most 127.
std::vector<uint8_t> WriteRlePid(const SRlePidImage& image);
