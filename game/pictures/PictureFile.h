// The layout of a picture file, shared by the picture database "Tavelore.dat"
// and the picture packs "*.tlp": a 232-byte header, a table of 24-byte slot
// records and the pictures' encoded bytes behind it, all little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace PictureFile {
// The main picture database's file name in the data folder.
inline constexpr const char* kDatabaseFileName = "Tavelore.dat";
constexpr uint32_t kHeaderSize = 232;
constexpr uint32_t kFormatNumber = 1210;
constexpr uint32_t kRecordSize = 24;
constexpr int kDatabaseSlots = 1000;
constexpr int kPackSlots = 36;
// The one size limit of a picture's bytes: a slot holds 1 to 999,999 bytes.
constexpr uint32_t kMaxPictureBytes = 999999;
// The largest picture a slot takes.
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;
// Ids are stored as 16 bits; 0xFFFF marks an empty slot.
constexpr uint16_t kNoId = 0xFFFF;
constexpr int kMaxId = 65534;
constexpr size_t kTextFieldSize = 64;
// Where the header keeps the size a pack upload sends along.
constexpr size_t kTotalSizeOffset = 212;

// Picture types of a slot (the engine's image format numbers).
enum EPictureType : uint32_t { PT_JPEG = 5, PT_PNG = 6, PT_JPEG2000 = 7 };
inline bool IsPictureType(uint32_t type) { return type == PT_JPEG || type == PT_PNG || type == PT_JPEG2000; }

constexpr int SlotCount(bool bPack) { return bPack ? kPackSlots : kDatabaseSlots; }
// Where the table ends and the first picture of a fresh file starts: 24232
// for the database, 1096 for a pack.
constexpr uint32_t TableEnd(bool bPack) { return kHeaderSize + SlotCount(bPack) * kRecordSize; }

struct SHeader {
    uint32_t nCount = 0;        // valid pictures
    bool bEnabled = true;       // a pack the player has switched on
    bool bPack = false;
    std::string sFileName;      // informative only: never used as a path
    std::string sPackName;
    std::string sUniqueName;
    uint32_t nTotalSize = 0;    // set only by the pack upload
};

struct SRecord {
    uint16_t nId = kNoId;
    uint16_t nUseCount = 0;
    uint16_t nType = 0;
    uint32_t nSize = 0;
    uint32_t nOffset = 0;
    uint16_t nWidth = 0;
    uint16_t nHeight = 0;
    uint16_t nExtra = 0;
};

// Reads a header from at least kHeaderSize bytes; false unless its header
// size is 232, its format number 1210 and its picture count not 0. The text
// fields are cut at their first NUL and at 63 characters.
bool ReadHeader(const uint8_t* bytes, size_t size, SHeader& header);
// Writes kHeaderSize bytes; the texts are cut to 63 characters.
void WriteHeader(const SHeader& header, uint8_t* out);
SRecord ReadRecord(const uint8_t* bytes);
void WriteRecord(const SRecord& record, uint8_t* out);
}  // namespace PictureFile
