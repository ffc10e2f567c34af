// Any bytes as level data, loaded into a started engine's level whose tile
// sets, object image sets, animations and logics the names can find: the
// loader never reads past them; the world sprites a level's object records
// became are drawn through the main plane at its start scroll; and its
// planes are scrolled, mapped to the screen and its region maps scanned
// without fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzEngine.h"
#include "libs/graphics/Level.h"
#include "libs/graphics/Plane.h"
#include "libs/graphics/RegionMap.h"
#include "libs/graphics/Sprite.h"

namespace {
void DrawWorldSprites(CFuzzEngine& engine, uint32_t firstId)
{
    for (uint32_t id = firstId; id != CLogicObject::PeekNextUniqueId(); ++id)
        if (CLogicObject* object = engine.Sprites().FindObject(id); object && object->Type() == CSprite::kType)
            static_cast<CSprite*>(object)->Draw(engine.Back());
}

void UsePlanesAndMaps(CLevel& level)
{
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
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzEngine& engine = CFuzzEngine::Get();
    CLevel& level = *GetLevel(engine.Core());
    const uint32_t firstId = CLogicObject::PeekNextUniqueId();
    if (level.LoadFromMemoryInView(data, size, RECT{0, 0, 639, 479})) {
        DrawWorldSprites(engine, firstId);
        UsePlanesAndMaps(level);
    }
    // The held world sprites go with the level's contents.
    engine.Sprites().DeleteAll();
    level.FreeContents();
    return 0;
}
