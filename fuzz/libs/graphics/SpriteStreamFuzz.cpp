// Any bytes as a saved sprite tree (a sprite and its child): the load never
// reads past the stream nor allocates more than it holds.
#include <cstddef>
#include <cstdint>

#include "libs/core/EngineCore.h"
#include "libs/graphics/SaveStream.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteSaveLoad.h"

namespace {
void Idle(CLogicObject*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CEngineCore core;
    CLogic logic(&core, 0);
    logic.Init(Idle, 0);
    CSprite root(&core, 1, 0);
    root.Init(0, 0, 0, &logic);
    root.CreateChild(2, 0, 0, 0, &logic, 0);
    CMemorySaveStream stream(std::vector<uint8_t>(data, data + size));
    if (LoadSpriteTree(stream, {&root})) {
        CMemorySaveStream again;
        SaveSpriteTree(again, {&root});
    }
    return 0;
}
