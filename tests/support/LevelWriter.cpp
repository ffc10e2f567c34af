// Our level-data writer (see LevelWriter.h).
#include "tests/support/LevelWriter.h"

#include <zlib.h>

#include <cstring>

using namespace LevelFormat;

namespace {
// Builds a level file in one byte vector, front to back, and fills in offsets as the parts they
// point to are reached. WriteLevel lays out the header, then the plane records in one run, then
// the tiles, tile-set names and objects of each plane, and last the region maps. Stored offsets
// count from the start of the uncompressed layout, also when the body is packed afterwards.
// PutWord and AppendWord grow the vector as needed, while PutText expects its field to exist
// already. The RegionMap functions make finished records that the caller puts into the spec before
// calling WriteLevel.
void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    if (out.size() < at + 4) out.resize(at + 4);
    WriteLe32(out.data() + at, value);
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) { PutWord(out, out.size(), value); }

void AppendText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Cuts the text to field - 1 bytes and writes no NUL, so the field must be zeroed beforehand, lie
// inside the buffer and be at least one byte long. In an 8-byte field a text of 10 characters
// keeps 7.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t field)
{
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), field - 1));
}

std::vector<uint8_t> ObjectRecord(const SLevelObjectSpec& object)
{
    std::vector<uint8_t> record(kObjectFixedSize, 0);
    PutWord(record, 0, object.id);
    const std::string* texts[] = {&object.name, &object.logic, &object.imageSet, &object.animation};
    // The four lengths stand in a row in the order of the texts array, and the texts follow the
    // fixed part in that same order without NULs. Name "AB" and logic "C" give lengths 2, 1, 0, 0
    // and the bytes "ABC".
    for (int i = 0; i < 4; ++i) PutWord(record, kObjectTextLengthsAt + 4 * i, static_cast<uint32_t>(texts[i]->size()));
    PutWord(record, kObjectXAt, static_cast<uint32_t>(object.x));
    PutWord(record, kObjectYAt, static_cast<uint32_t>(object.y));
    PutWord(record, kObjectDepthAt, static_cast<uint32_t>(object.depth));
    PutWord(record, kObjectFrameAt, object.frame);
    // Written after the named fields, so a word given here overrides them, and before the texts,
    // which must start right at the end of the fixed part.
    for (const auto& [offset, value] : object.words) PutWord(record, offset, value);
    for (const std::string* text : texts) AppendText(record, *text);
    return record;
}

// The 16 bytes that the three region records start with; the word at offset 4 stays zero.
std::vector<uint8_t> RegionHeader(uint32_t type, int32_t width, int32_t height)
{
    std::vector<uint8_t> record(16, 0);
    PutWord(record, 0, type);
    PutWord(record, 8, static_cast<uint32_t>(width));
    PutWord(record, 12, static_cast<uint32_t>(height));
    return record;
}
}  // namespace

std::vector<uint8_t> WriteLevel(const SLevelSpec& spec)
{
    // The data laid out uncompressed: header, plane records, then each plane's parts.
    std::vector<uint8_t> data(spec.headerSize, 0);
    PutWord(data, kHeaderSizeAt, spec.headerSize);
    PutWord(data, kFlagsAt, spec.compressed ? kCompressed : 0);
    PutText(data, kNameAt, spec.name, kNameEnd - kNameAt);
    PutWord(data, kStartXAt, static_cast<uint32_t>(spec.startX));
    PutWord(data, kStartYAt, static_cast<uint32_t>(spec.startY));
    PutWord(data, kPlaneCountAt, static_cast<uint32_t>(spec.planes.size()));
    const size_t planesAt = data.size();
    PutWord(data, kPlanesAt, static_cast<uint32_t>(planesAt));
    // Room for all plane records is made before any plane's parts, so record i sits at planesAt +
    // i * kPlaneRecordSize whatever the planes hold.
    data.resize(planesAt + spec.planes.size() * kPlaneRecordSize, 0);
    for (size_t i = 0; i < spec.planes.size(); ++i) {
        const SLevelPlaneSpec& plane = spec.planes[i];
        const size_t at = planesAt + i * kPlaneRecordSize;
        // Goes through the vector and an offset on each call, because the appends below can move
        // the data and would leave a kept pointer dangling.
        const auto field = [&](size_t offset, uint32_t value) { PutWord(data, at + offset, value); };
        // Written as the spec gives it; the spacing of the records stays kPlaneRecordSize even
        // when a test sets another value.
        field(0, plane.recordSize);
        field(kPlaneFlagsAt, plane.flags);
        PutText(data, at + kPlaneNameAt, plane.name, kPlaneNameSize);
        field(kTileWidthAt, static_cast<uint32_t>(plane.tileWidth));
        field(kTileHeightAt, static_cast<uint32_t>(plane.tileHeight));
        field(kWidthAt, static_cast<uint32_t>(plane.width));
        field(kHeightAt, static_cast<uint32_t>(plane.height));
        field(kScrollXAt, static_cast<uint32_t>(plane.scrollX));
        field(kScrollYAt, static_cast<uint32_t>(plane.scrollY));
        field(kRateXAt, static_cast<uint32_t>(plane.rateX));
        field(kRateYAt, static_cast<uint32_t>(plane.rateY));
        field(kTileSetCountAt, plane.tileSetCount);
        field(kObjectCountAt, static_cast<uint32_t>(plane.objects.size()));

        field(kTilesAt, static_cast<uint32_t>(data.size()));
        // A negative width or height counts as 0 and gives no tiles, though the record above keeps
        // the negative number.
        const size_t tileCount = static_cast<size_t>(std::max(plane.width, 0)) * std::max(plane.height, 0);
        // Tiles beyond the count are left out and absent ones take their own index: a 4 by 3 plane
        // with the single tile 7 gets 7, 1, 2, up to 11.
        for (size_t t = 0; t < tileCount; ++t)
            AppendWord(data, t < plane.tiles.size() ? plane.tiles[t] : static_cast<uint32_t>(t));
        field(kTileSetNamesAt, static_cast<uint32_t>(data.size()));
        AppendText(data, plane.tileSetNames);
        data.push_back(0);
        // Without objects the offset word stays zero, and the count above is zero too.
        if (!plane.objects.empty()) {
            field(kObjectsAt, static_cast<uint32_t>(data.size()));
            for (const SLevelObjectSpec& object : plane.objects) {
                const std::vector<uint8_t> record = ObjectRecord(object);
                data.insert(data.end(), record.begin(), record.end());
            }
        }
    }
    if (!spec.regionMaps.empty()) {
        const size_t at = data.size();
        PutWord(data, kRegionMapsAt, static_cast<uint32_t>(at));
        data.resize(at + kRegionBlockHeader, 0);
        PutWord(data, at + kRegionCountAt, static_cast<uint32_t>(spec.regionMaps.size()));
        for (const auto& record : spec.regionMaps) data.insert(data.end(), record.begin(), record.end());
    }
    if (!spec.compressed) return data;

    // Only what follows the header is packed. The header stays plain, so the flag and the body
    // size can be read before unpacking.
    const size_t bodySize = data.size() - spec.headerSize;
    PutWord(data, kBodySizeAt, static_cast<uint32_t>(bodySize));
    // compressBound gives the room for the worst case; compress2 then sets packedSize to the
    // length really used, and only that much is copied below.
    uLongf packedSize = compressBound(bodySize);
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, data.data() + spec.headerSize, bodySize, spec.zlibLevel);
    // A body of 1000 bytes that packs to 300 leaves the header plus 300 bytes, with 1000 in the
    // size word.
    data.resize(spec.headerSize);
    data.insert(data.end(), packed.begin(), packed.begin() + packedSize);
    return data;
}

// Type 1: the header and one value, 20 bytes in all.
std::vector<uint8_t> RegionMapConstRecord(int32_t width, int32_t height, uint32_t value)
{
    std::vector<uint8_t> record = RegionHeader(1, width, height);
    AppendWord(record, value);
    return record;
}

// Type 2: six words after the header, 40 bytes in all, with the outside value before the inside
// one.
std::vector<uint8_t> RegionMapRectRecord(int32_t width, int32_t height, uint32_t outside, uint32_t inside,
                                         int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    std::vector<uint8_t> record = RegionHeader(2, width, height);
    for (uint32_t word : {outside, inside, static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                          static_cast<uint32_t>(right), static_cast<uint32_t>(bottom)})
        AppendWord(record, word);
    return record;
}

// Type 3: the cells follow the header as given, with no check against width times height and no
// padding. A 4 by 3 map with 12 cells takes 28 bytes.
std::vector<uint8_t> RegionMapBytesRecord(int32_t width, int32_t height, const std::vector<uint8_t>& cells)
{
    std::vector<uint8_t> record = RegionHeader(3, width, height);
    record.insert(record.end(), cells.begin(), cells.end());
    return record;
}
