// Little-endian encoding of the picture file's header and slot records.
#include "game/pictures/PictureFile.h"

#include <cstring>

namespace PictureFile {
namespace {
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A text field holds at most 63 characters and always ends in NUL, whatever
// the file says.
std::string GetText(const uint8_t* p)
{
    const void* nul = std::memchr(p, 0, kTextFieldSize - 1);
    size_t length = nul ? static_cast<const uint8_t*>(nul) - p : kTextFieldSize - 1;
    return std::string(reinterpret_cast<const char*>(p), length);
}
void PutText(uint8_t* p, const std::string& text)
{
    std::memset(p, 0, kTextFieldSize);
    std::memcpy(p, text.data(), text.size() < kTextFieldSize ? text.size() : kTextFieldSize - 1);
}
}  // namespace

bool ReadHeader(const uint8_t* bytes, size_t size, SHeader& header)
{
    if (!bytes || size < kHeaderSize)
        return false;
    if (Get32(bytes) != kHeaderSize || Get32(bytes + 4) != kFormatNumber || Get32(bytes + 8) == 0)
        return false;
    header.nCount = Get32(bytes + 8);
    header.bEnabled = Get32(bytes + 12) != 0;
    header.bPack = Get32(bytes + 16) != 0;
    header.sFileName = GetText(bytes + 20);
    header.sPackName = GetText(bytes + 84);
    header.sUniqueName = GetText(bytes + 148);
    header.nTotalSize = Get32(bytes + 212);
    return true;
}

void WriteHeader(const SHeader& header, uint8_t* out)
{
    std::memset(out, 0, kHeaderSize);
    Put32(out, kHeaderSize);
    Put32(out + 4, kFormatNumber);
    Put32(out + 8, header.nCount);
    Put32(out + 12, header.bEnabled ? 1 : 0);
    Put32(out + 16, header.bPack ? 1 : 0);
    PutText(out + 20, header.sFileName);
    PutText(out + 84, header.sPackName);
    PutText(out + 148, header.sUniqueName);
    Put32(out + 212, header.nTotalSize);
}

SRecord ReadRecord(const uint8_t* p)
{
    SRecord r;
    r.nId = Get16(p);
    r.nUseCount = Get16(p + 2);
    r.nType = Get16(p + 4);
    r.nSize = Get32(p + 8);
    r.nOffset = Get32(p + 12);
    r.nWidth = Get16(p + 16);
    r.nHeight = Get16(p + 18);
    r.nExtra = Get16(p + 20);
    return r;
}

void WriteRecord(const SRecord& r, uint8_t* p)
{
    std::memset(p, 0, kRecordSize);
    Put16(p, r.nId);
    Put16(p + 2, r.nUseCount);
    Put16(p + 4, r.nType);
    Put32(p + 8, r.nSize);
    Put32(p + 12, r.nOffset);
    Put16(p + 16, r.nWidth);
    Put16(p + 18, r.nHeight);
    Put16(p + 20, r.nExtra);
}
}  // namespace PictureFile
