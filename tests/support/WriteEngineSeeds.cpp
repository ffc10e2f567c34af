// Writes the seed corpora of the level and sprite-stream fuzz targets with
// our own writers: write_engine_seeds <fuzz/corpus folder>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/graphics/Plane.h"
#include "tests/support/LevelWriter.h"
#include "tests/support/SpriteStreamWriter.h"

namespace {
// Builds small levels and sprite streams in memory and writes each one to a file under the corpus
// folder given on the command line. Level makes the variants of one two-plane level, main fills
// two sprite records by hand, and WriteSeed stores the finished bytes, replacing a file of the
// same name.
bool WriteSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(folder);
    FILE* f = std::fopen((folder / name).string().c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test, so the file is closed even after a short write, and a
    // failure to flush buffered bytes counts too.
    return std::fclose(f) == 0 && written;
}

// The names are those of the fuzz targets' started engine (fuzz/support/FuzzEngine.h).
SLevelSpec Level(bool compressed, uint32_t mainFlags, bool withObjects = true)
{
    SLevelSpec spec;
    spec.name = "Seed";
    spec.startX = 90;
    spec.startY = 40;
    spec.compressed = compressed;
    SLevelPlaneSpec main;
    main.flags = mainFlags;
    main.width = 6;
    main.height = 4;
    main.tileSetCount = 2;
    main.tileSetNames = " GAME_GRASS,GAME_WATER";
    SLevelObjectSpec object;
    object.logic = "Idle";
    object.name = "bee";
    object.imageSet = "GAME_BEE";
    object.animation = "GAME_FLY";
    object.x = 40;
    object.y = 20;
    // Pairs of offset and raw 32-bit value: 0xFFFFFFFE is -2 when read as signed, so the box runs
    // from -2 to 2 in the words 8 bytes apart.
    object.words = {{LevelFormat::kObjectBodyBoxAt, 0xFFFFFFFE}, {LevelFormat::kObjectBodyBoxAt + 8, 2}};
    SLevelObjectSpec flyer = object;
    flyer.logic = "Flyer";
    flyer.name = "queen";
    flyer.animation.clear();
    flyer.frame = 3;  // the run-length frame
    flyer.x = 150;
    // Assigning replaces the copied list, so the flyer carries no body box words; its image set
    // and y of 20 stay as copied.
    flyer.words = {{LevelFormat::kObjectDrawFlagsAt, 0x2}};  // mirrored
    if (withObjects) main.objects = {object, flyer};
    // Copied once main is complete, so both planes share size and tile sets; flags and objects
    // must then be cleared to leave one main plane.
    SLevelPlaneSpec back = main;
    back.flags = 0;
    back.rateX = 50;
    back.objects.clear();
    spec.planes = {back, main};
    // The first two maps span 192 by 128, 32 for each of the plane's 6 by 4 tiles; the last has 4
    // by 2 cells and so eight bytes.
    spec.regionMaps = {RegionMapConstRecord(192, 128, 1), RegionMapRectRecord(192, 128, 0, 3, 10, 10, 50, 60),
                       RegionMapBytesRecord(4, 2, {1, 1, 2, 2, 3, 3, 4, 4})};
    return spec;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_engine_seeds <fuzz corpus folder>\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    const std::filesystem::path levels = corpus / "level_fuzz", streams = corpus / "sprite_stream_fuzz";

    SSpriteRecordSpec full;
    full.name = "root";
    full.animation = "GAME_FLY";
    full.imageSet = "GAME_BEE";
    full.showsImage = 1;
    full.logicNames = {"OnHit", "", ""};
    full.buffer = {1, 2, 3, 4};
    full.frame = 1;
    // The second word is -3 in two's complement, giving one positive and one negative offset.
    full.drawOffset = {5, 0xFFFFFFFDu};
    full.drawWords = {0x10000008u, 40, 50, 0, 0, 0};  // blinking, in its visible phase
    SSpriteRecordSpec child;
    // 127 letters are the longest name that still leaves a NUL in its 128-byte field.
    child.name = std::string(127, 'c');
    child.imageSet = "GAME_BEE";
    child.showsImage = 1;
    child.frame = 3;  // the run-length frame
    child.drawWords = {0x6, 0, 50, 0, 0, 0};  // mirrored both ways
    child.clip = {380, 280, 420, 300};
    // The chain stops at the first failed write; files already written stay, and the exit code is
    // 1.
    bool ok = WriteSeed(levels, "plain.lvl", WriteLevel(Level(false, PLANE_MAIN))) &&
              WriteSeed(levels, "no-objects.lvl", WriteLevel(Level(true, PLANE_MAIN, false))) &&
              WriteSeed(levels, "compressed.lvl", WriteLevel(Level(true, PLANE_MAIN | PLANE_WRAP_X))) &&
              WriteSeed(levels, "wrapping.lvl", WriteLevel(Level(false, PLANE_MAIN | PLANE_WRAP_X | PLANE_WRAP_Y))) &&
              WriteSeed(streams, "plain.sav", WriteSpriteStream({SSpriteRecordSpec{}, SSpriteRecordSpec{}})) &&
              WriteSeed(streams, "named.sav", WriteSpriteStream({full, child}));
    return ok ? 0 : 1;
}
