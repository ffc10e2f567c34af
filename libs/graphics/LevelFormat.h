// The layout of level data (header, plane records, object records, the
// region-map block), shared by the level loader and the writer the tests
// build fixtures with, and a bounded view that every read of it goes through.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/core/ByteOrder.h"

namespace LevelFormat {
// Header. Its fields end at kHeaderFields; the header may be longer, up to kMaxHeader.
constexpr size_t kMaxHeader = 1524;
constexpr size_t kHeaderFields = 752;
constexpr size_t kHeaderSizeAt = 0, kFlagsAt = 8, kNameAt = 16, kNameEnd = 720;
constexpr size_t kStartXAt = 720, kStartYAt = 724, kPlaneCountAt = 732, kPlanesAt = 736;
constexpr size_t kRegionMapsAt = 740, kBodySizeAt = 744;
constexpr uint32_t kCompressed = 0x2;
// A compressed body inflating past this is refused before any allocation.
constexpr uint32_t kMaxBodySize = 64u << 20;
constexpr uint64_t kMaxInflateRatio = 1032;

// Plane record.
constexpr size_t kPlaneRecordSize = 160;
constexpr size_t kPlaneFlagsAt = 8, kPlaneNameAt = 16, kPlaneNameSize = 72;
constexpr size_t kTileWidthAt = 88, kTileHeightAt = 92, kWidthAt = 96, kHeightAt = 100;
constexpr size_t kScrollXAt = 104, kScrollYAt = 108, kRateXAt = 112, kRateYAt = 116;
constexpr size_t kTileSetCountAt = 124, kObjectCountAt = 128;
constexpr size_t kTilesAt = 132, kTileSetNamesAt = 136, kObjectsAt = 140;
constexpr size_t kMaxTileSetName = 127;

// Object record: fixed words, then four texts without terminators.
constexpr size_t kObjectFixedSize = 284;
constexpr size_t kMaxObjectText = 1023;
constexpr size_t kObjectTextLengthsAt = 4;  // name, logic, image set, animation
constexpr size_t kObjectXAt = 20, kObjectYAt = 24, kObjectDepthAt = 28, kObjectFrameAt = 32;
constexpr size_t kObjectFlagsAt = 40, kObjectDrawFlagsAt = 44, kObjectParam0At = 48, kObjectCombat1At = 52;
constexpr size_t kObjectThirdBoxAt = 76, kObjectBodyBoxAt = 92, kObjectReachBoxAt = 108, kObjectClipAt = 124;
constexpr size_t kObjectParams50At = 140, kObjectParams15At = 172, kObjectParams1324At = 204;
constexpr size_t kObjectGeneralAt = 220, kObjectParams78At = 228, kObjectParams3637At = 236;
constexpr size_t kObjectParams4041At = 244, kObjectCombat7At = 252, kObjectWaitAt = 260, kObjectSkipAt = 264;
constexpr size_t kObjectCategoryAt = 268, kObjectHitByAt = 272, kObjectLimit1At = 276, kObjectLimit2At = 280;
constexpr uint32_t kFirstFrame = 0xFFFFFFFFu;

// Region-map block: a header holding the count, then the records.
constexpr size_t kRegionBlockHeader = 32, kRegionCountAt = 8;
}  // namespace LevelFormat

// Level bytes of known length; every read says whether the bytes were there.
struct SLevelBytes {
    const uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;

    bool Has(size_t offset, size_t count) const { return offset <= m_nSize && count <= m_nSize - offset; }
    bool Word(size_t offset, uint32_t& value) const
    {
        if (!Has(offset, 4)) return false;
        value = ReadLe32(m_pData + offset);
        return true;
    }
    // The NUL-terminated text at offset, cut at limit bytes or the data's end.
    std::string Text(size_t offset, size_t limit) const
    {
        std::string text;
        for (size_t i = offset; i < m_nSize && i - offset < limit && m_pData[i] != 0; ++i)
            text += static_cast<char>(m_pData[i]);
        return text;
    }
};
