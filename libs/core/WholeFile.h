// Reading a whole file from disk into memory, for the readers of info files,
// word lists and loose images. Depends on the C library only.
#pragma once
#include <cstdint>
#include <vector>

// The file's bytes, or false when it cannot be opened or read, or is larger
// than maxSize (then bytes is left empty). When opening fails, errno says why.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, uint64_t maxSize = UINT64_MAX);
