// The layout of the archive format shared by the reader (libs/rez/RezMgr.h)
// and our writer (tools/rezpack): a 168-byte header, directory blocks of
// entries, raw item data. Integers are 32-bit little-endian; offsets count
// from the archive's first byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/core/ByteOrder.h"

namespace RezFormat {
constexpr size_t kHeaderSize = 168;
constexpr size_t kBannerSize = 64;      // CR LF, a text line, CR LF
constexpr size_t kTitleOffset = 64;
constexpr size_t kTitleSize = 60;
constexpr size_t kEndOfTextOffset = 126;
constexpr uint8_t kEndOfText = 0x1A;
constexpr size_t kVersionOffset = 127;
constexpr uint32_t kVersion = 1;
constexpr size_t kRootOffset = 131;
constexpr size_t kRootSize = 135;
constexpr size_t kRootTime = 139;
constexpr size_t kNextWritePos = 143;
constexpr size_t kArchiveTime = 147;
constexpr size_t kLargestKeys = 151;
constexpr size_t kLargestDirName = 155;
constexpr size_t kLargestItemName = 159;
constexpr size_t kLargestDescription = 163;
constexpr size_t kSortedFlag = 167;

constexpr uint32_t kEntryItem = 0;
constexpr uint32_t kEntryDir = 1;
// Longest name part a path can name.
constexpr size_t kMaxNameLength = 1023;
}  // namespace RezFormat
