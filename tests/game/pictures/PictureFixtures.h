// Picture files for the tests: built with the game's own writer, holding
// made-up picture bytes (nothing here decodes them).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/pictures/PictureMgr.h"

struct FixturePicture {
    int id;
    int width = 320;
    int height = 240;
    uint32_t useCount = 0;
    std::vector<uint8_t> bytes = {};
};

// Distinct bytes for picture n.
std::vector<uint8_t> FixtureBytes(int n, size_t size = 100);

// Writes a picture file at path with the pictures in slots 0, 1, ... and
// their bytes back to back behind the table.
void WriteFixtureFile(const std::string& path, bool bPack, const std::vector<FixturePicture>& pictures,
                      const std::string& packName = "");

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A clean folder of its own for each test, inside the test's data folder.
std::string FreshFolder(const std::string& name);

class CxImage;
// A 24-bit test photo: blue in the columns left of blueUntil, else a grey
// ramp, so a crop can be told from the whole.
void FillTestPhoto(CxImage& image, long width, long height, long blueUntil = 0);
// Writes such a photo to path in the kit type given.
void WriteTestPhoto(const std::string& path, long width, long height, unsigned long kitType, long blueUntil = 0);
// The photo's encoded bytes.
std::vector<uint8_t> EncodeTestPhoto(long width, long height, unsigned long kitType, long blueUntil = 0);
