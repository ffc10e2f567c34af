// Our writer of the engine's level data, so tests and fuzz seeds can build
// levels: a header, plane records with their tiles, tile-set names and
// object records, and a region-map block, with the body optionally
// zlib-compressed.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/graphics/LevelFormat.h"

struct SLevelObjectSpec {
    uint32_t id = 0;
    std::string name, logic, imageSet, animation;
    int32_t x = 0, y = 0, depth = 0;
    uint32_t frame = LevelFormat::kFirstFrame;
    // Any other word of the fixed part, by its offset in the record.
    std::vector<std::pair<size_t, uint32_t>> words;
};

struct SLevelPlaneSpec {
    uint32_t flags = 0;
    std::string name;
    int32_t tileWidth = 32, tileHeight = 32, width = 4, height = 3;
    int32_t scrollX = 0, scrollY = 0, rateX = 100, rateY = 100;
    uint32_t tileSetCount = 0;
    std::string tileSetNames;       // written with its NUL
    std::vector<uint32_t> tiles;    // width × height; empty gives 0, 1, 2, ...
    std::vector<SLevelObjectSpec> objects;
    uint32_t recordSize = LevelFormat::kPlaneRecordSize;
};

struct SLevelSpec {
    std::string name;
    int32_t startX = 0, startY = 0;
    std::vector<SLevelPlaneSpec> planes;
    std::vector<std::vector<uint8_t>> regionMaps;  // whole records (see the RegionMap helpers)
    bool compressed = false;
    int zlibLevel = 9;  // 0 stores the body, so its stream is longer than the body
    uint32_t headerSize = LevelFormat::kMaxHeader;
};

std::vector<uint8_t> WriteLevel(const SLevelSpec& spec);
// Where the compressed body's size sits, for tests that break it.
constexpr size_t kLevelBodySizeAt = LevelFormat::kBodySizeAt;

std::vector<uint8_t> RegionMapConstRecord(int32_t width, int32_t height, uint32_t value);
std::vector<uint8_t> RegionMapRectRecord(int32_t width, int32_t height, uint32_t outside, uint32_t inside,
                                         int32_t left, int32_t top, int32_t right, int32_t bottom);
std::vector<uint8_t> RegionMapBytesRecord(int32_t width, int32_t height, const std::vector<uint8_t>& cells);
