// Any bytes as level data: the loader never reads past them, and a level it
// takes is scrolled, mapped to the screen and scanned without fault.
#include <cstddef>
#include <cstdint>

#include "libs/graphics/Level.h"
#include "libs/graphics/Plane.h"
#include "libs/graphics/RegionMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CLevel level(nullptr);
    if (!level.LoadFromMemoryInView(data, size, RECT{0, 0, 639, 479})) return 0;
    for (size_t i = 0; i < level.GetPlaneCount(); ++i) {
        CPlane& plane = *level.GetPlane(i);
        plane.SetScroll(-12345.5, 1e9);
        LONG x = -7, y = plane.GetWorldHeight() + 3;
        plane.WorldToScreen(x, y);
        (void)plane.GetTile(plane.GetWidthTiles() - 1, plane.GetHeightTiles() - 1);
    }
    for (size_t i = 0; i < level.GetRegionMapCount(); ++i) {
        const CRegionMap& map = *level.GetRegionMap(i);
        LONG at = 0;
        uint32_t value = 0;
        const LONG cx = map.GetWidth() / 2, cy = map.GetHeight() / 2;
        (void)map.ValueAt(cx, cy);
        (void)map.ScanLeftForChange(cx, cy, at, value);
        (void)map.ScanRightForChange(cx, cy, at, value);
        (void)map.ScanUpFor(cx, cy, 1, at);
        (void)map.ScanDownFor(cx, cy, 0, at);
    }
    return 0;
}
