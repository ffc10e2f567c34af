// The kit's codecs, one file each, behind CxImage::Decode and CxImage::Encode.
// A decoder reads the header, checks its dimensions with
// CxImage::CheckDimensions before it creates the image, and stops at the end
// of the data it is given.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/imagekit/xImage.h"

namespace imagekit {

bool DecodeBmp(const BYTE* data, size_t size, CxImage& out);
bool DecodeGif(const BYTE* data, size_t size, CxImage& out);
bool DecodeJpeg(const BYTE* data, size_t size, CxImage& out);
bool DecodePng(const BYTE* data, size_t size, CxImage& out);
bool DecodeTga(const BYTE* data, size_t size, CxImage& out);
bool DecodePcx(const BYTE* data, size_t size, CxImage& out);
bool DecodeWbmp(const BYTE* data, size_t size, CxImage& out);
bool DecodeJp2(const BYTE* data, size_t size, CxImage& out);

// Encoders take a 24-bit image; the JPEG one also an 8-bit grey image.
bool EncodeBmp(const CxImage& image, std::vector<BYTE>& out);
bool EncodeJpeg(const CxImage& image, int quality, std::vector<BYTE>& out);
bool EncodePng(const CxImage& image, std::vector<BYTE>& out);
bool EncodeJp2(const CxImage& image, std::vector<BYTE>& out);

// A bounded cursor over the data a codec library pulls from.
struct MemoryReader {
    const BYTE* data;
    size_t size;
    size_t offset;
    // Copies up to count bytes; returns how many were left to copy.
    size_t Read(void* out, size_t count)
    {
        const size_t n = count < size - offset ? count : size - offset;
        std::memcpy(out, data + offset, n);
        offset += n;
        return n;
    }
};

// Little-endian readers over a bounded buffer.
inline DWORD ReadLe16(const BYTE* p) { return static_cast<DWORD>(p[0] | (p[1] << 8)); }
inline DWORD ReadLe32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
inline void PutLe16(std::vector<BYTE>& out, DWORD v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}
inline void PutLe32(std::vector<BYTE>& out, DWORD v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

}  // namespace imagekit
