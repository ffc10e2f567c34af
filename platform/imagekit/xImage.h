// The imaging kit: one image class that decodes, encodes, scales, crops and
// turns pictures. Over libpng, libjpeg-turbo, OpenJPEG and giflib, with our own
// readers for BMP, TGA, PCX and WBMP. Depends on platform/win32's plain types.
//
// Layout: 24-bit images hold bottom-up rows of blue, green, red; 8-bit images
// hold bottom-up rows of palette indices with a 256-entry palette. Every row is
// padded to a multiple of 4 bytes (GetEffWidth). Pixel get and set take x, y
// counted from the top-left corner.
//
// Every decoder takes the length of its data, stops at its end, refuses
// inconsistent headers and checks the dimensions of the header against the
// image's size limit before it decodes a pixel.
#pragma once
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

// Kit type numbers.
enum : DWORD {
    CXIMAGE_FORMAT_UNKNOWN = 0,  // Decode and Load: detect from the data
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_TGA = 5,
    CXIMAGE_FORMAT_PCX = 6,
    CXIMAGE_FORMAT_WBMP = 7,
    CXIMAGE_FORMAT_JP2 = 8,
};

// Resample modes.
enum : int { CXIMAGE_RESAMPLE_NEAREST = 1, CXIMAGE_RESAMPLE_BICUBIC = 2 };

#ifndef TL_RGBQUAD_DEFINED
#define TL_RGBQUAD_DEFINED
struct RGBQUAD { BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved; };
#endif

class CxImage {
public:
    // The default limit: no side above 65535 and at most 64 megapixels.
    static constexpr DWORD kDefaultMaxPixels = 64u * 1024u * 1024u;

    explicit CxImage(DWORD type = CXIMAGE_FORMAT_UNKNOWN);
    // Decodes at once; IsValid() tells whether it worked.
    CxImage(const BYTE* data, DWORD size, DWORD type);

    // Blank image of 1, 4, 8 (all kept as 8-bit indices, grey palette) or 24 bits.
    bool Create(DWORD width, DWORD height, DWORD bpp, DWORD type = CXIMAGE_FORMAT_UNKNOWN);
    void Destroy();

    // Decoding; type 0 detects the format from the first bytes.
    bool Decode(const BYTE* data, DWORD size, DWORD type);
    bool Load(const char* path, DWORD type);
    // Refuse to decode images wider or taller than this (0 keeps the default).
    void SetMaxDimensions(DWORD maxWidth, DWORD maxHeight);
    // Size check of a header's dimensions against the limits.
    bool CheckDimensions(long width, long height) const;
    static DWORD DetectType(const BYTE* data, DWORD size);

    // Encoding to JPG (at the JPEG quality; grey 8-bit images stay grey), PNG, BMP or JP2. The buffer is
    // allocated here and freed by the caller with FreeMemory.
    bool Encode(BYTE*& buffer, long& size, DWORD type);
    bool Encode(std::vector<BYTE>& out, DWORD type);
    static void FreeMemory(void* buffer);
    void SetJpegQuality(BYTE quality) { m_nJpegQuality = quality; }
    BYTE GetJpegQuality() const { return m_nJpegQuality; }

    // Raises an 8-bit image to 24 bits (24 only).
    bool IncreaseBpp(DWORD bpp);
    // Mode 1 nearest, mode 2 bicubic; into target, or in place when null.
    bool Resample(long width, long height, int mode = CXIMAGE_RESAMPLE_BICUBIC, CxImage* target = nullptr);
    // Right and bottom exclusive, top counted from the top row.
    bool Crop(long left, long top, long right, long bottom, CxImage* target = nullptr);
    bool Flip();    // upside down
    bool Mirror();  // left to right
    bool RotateLeft(CxImage* target = nullptr);
    bool RotateRight(CxImage* target = nullptr);
    bool Rotate180(CxImage* target = nullptr);

    bool IsValid() const { return !m_bits.empty(); }
    DWORD GetWidth() const { return m_nWidth; }
    DWORD GetHeight() const { return m_nHeight; }
    DWORD GetBpp() const { return m_nBpp; }
    DWORD GetType() const { return m_nType; }
    DWORD GetEffWidth() const { return m_nStride; }  // bytes per row
    DWORD GetSize() const { return static_cast<DWORD>(m_bits.size()); }
    // Start of the rows (row 0 is the bottom one), or of one bottom-up row.
    BYTE* GetBits(DWORD row = 0);
    const BYTE* GetBits(DWORD row = 0) const;
    const std::string& GetLastError() const { return m_strError; }

    // Outside the image GetPixelColor gives black and SetPixelColor does nothing.
    RGBQUAD GetPixelColor(long x, long y) const;
    void SetPixelColor(long x, long y, RGBQUAD color);
    BYTE GetPixelIndex(long x, long y) const;
    void SetPixelIndex(long x, long y, BYTE index);
    bool IsGrey() const;  // 8 bits with the plain grey palette
    const RGBQUAD* GetPalette() const { return m_palette.empty() ? nullptr : m_palette.data(); }
    void SetPaletteColor(BYTE index, BYTE r, BYTE g, BYTE b);

    // Row y counted from the top (for the codecs and the geometry code).
    BYTE* RowFromTop(DWORD y) { return m_bits.data() + static_cast<size_t>(m_nHeight - 1 - y) * m_nStride; }
    const BYTE* RowFromTop(DWORD y) const { return m_bits.data() + static_cast<size_t>(m_nHeight - 1 - y) * m_nStride; }
    bool SetError(const char* text);

private:
    bool CopyResultTo(CxImage& result, CxImage* target);
    DWORD BytesPerPixel() const { return m_nBpp / 8; }

    DWORD m_nWidth = 0;
    DWORD m_nHeight = 0;
    DWORD m_nBpp = 0;
    DWORD m_nStride = 0;
    DWORD m_nType = CXIMAGE_FORMAT_UNKNOWN;
    DWORD m_nMaxWidth = 65535;
    DWORD m_nMaxHeight = 65535;
    BYTE m_nJpegQuality = 95;
    std::vector<BYTE> m_bits;
    std::vector<RGBQUAD> m_palette;  // 256 entries for 8-bit images
    std::string m_strError;
};
