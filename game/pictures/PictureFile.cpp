// Little-endian encoding of the picture file's header and slot records.
#include "game/pictures/PictureFile.h"

#include <cstring>

#include "libs/core/ByteOrder.h"

namespace PictureFile {
namespace {

// A text field holds at most 63 characters and always ends in NUL, whatever
// the file says.
std::string GetText(const uint8_t* p)
{
    // The search covers the first 63 bytes, so a field without a NUL there yields 63 characters
    // and its last byte is never taken as text.
    const void* nul = std::memchr(p, 0, kTextFieldSize - 1);
    size_t length = nul ? static_cast<const uint8_t*>(nul) - p : kTextFieldSize - 1;
    return std::string(reinterpret_cast<const char*>(p), length);
}
void PutText(uint8_t* p, const std::string& text)
{
    std::memset(p, 0, kTextFieldSize);
    // At most 63 bytes are copied over the zeroed field, so its last byte stays NUL even for a
    // longer text.
    std::memcpy(p, text.data(), text.size() < kTextFieldSize ? text.size() : kTextFieldSize - 1);
}
}  // namespace

bool ReadHeader(const uint8_t* bytes, size_t size, SHeader& header)
{
    if (!bytes || size < kHeaderSize)
        return false;
    // These checks come before the first write to header, so a refused header leaves the caller's
    // struct unchanged.
    if (ReadLe32(bytes) != kHeaderSize || ReadLe32(bytes + 4) != kFormatNumber || ReadLe32(bytes + 8) == 0)
        return false;
    header.nCount = ReadLe32(bytes + 8);
    header.bEnabled = ReadLe32(bytes + 12) != 0;
    header.bPack = ReadLe32(bytes + 16) != 0;
    // The three text fields lie 64 bytes apart, at 20, 84 and 148, and end at 212, where the total
    // size begins.
    header.sFileName = GetText(bytes + 20);
    header.sPackName = GetText(bytes + 84);
    header.sUniqueName = GetText(bytes + 148);
    header.nTotalSize = ReadLe32(bytes + kTotalSizeOffset);
    return true;
}

void WriteHeader(const SHeader& header, uint8_t* out)
{
    // No field covers bytes 216 to 231; clearing the whole header first stores them as 0.
    std::memset(out, 0, kHeaderSize);
    WriteLe32(out, kHeaderSize);
    WriteLe32(out + 4, kFormatNumber);
    WriteLe32(out + 8, header.nCount);
    WriteLe32(out + 12, header.bEnabled ? 1 : 0);
    WriteLe32(out + 16, header.bPack ? 1 : 0);
    PutText(out + 20, header.sFileName);
    PutText(out + 84, header.sPackName);
    PutText(out + 148, header.sUniqueName);
    WriteLe32(out + kTotalSizeOffset, header.nTotalSize);
}

SRecord ReadRecord(const uint8_t* p)
{
    // Bytes 6, 7, 22 and 23 of a record belong to no field and are skipped here.
    SRecord r;
    r.nId = ReadLe16(p);
    r.nUseCount = ReadLe16(p + 2);
    r.nType = ReadLe16(p + 4);
    r.nSize = ReadLe32(p + 8);
    r.nOffset = ReadLe32(p + 12);
    r.nWidth = ReadLe16(p + 16);
    r.nHeight = ReadLe16(p + 18);
    r.nExtra = ReadLe16(p + 20);
    return r;
}

void WriteRecord(const SRecord& r, uint8_t* p)
{
    // Clearing first makes the unused bytes 0, so equal records give equal bytes in the file.
    std::memset(p, 0, kRecordSize);
    WriteLe16(p, r.nId);
    WriteLe16(p + 2, r.nUseCount);
    WriteLe16(p + 4, r.nType);
    WriteLe32(p + 8, r.nSize);
    WriteLe32(p + 12, r.nOffset);
    WriteLe16(p + 16, r.nWidth);
    WriteLe16(p + 18, r.nHeight);
    WriteLe16(p + 20, r.nExtra);
}
}  // namespace PictureFile
