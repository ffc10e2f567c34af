/*
 * Measures the file by seeking to its end and checks the size against maxSize before allocating,
 * then reads it in one call.
 */
#include "libs/core/WholeFile.h"

#include <cstdio>

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, uint64_t maxSize)
{
    bytes.clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    bool good = std::fseek(file, 0, SEEK_END) == 0;
    const long size = good ? std::ftell(file) : -1;
    good = good && size >= 0 && static_cast<uint64_t>(size) <= maxSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (good) {
        bytes.resize(static_cast<size_t>(size));
        // A short read is a failure; an empty file succeeds with zero bytes.
        good = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!good)
        bytes.clear();
    return good;
}
