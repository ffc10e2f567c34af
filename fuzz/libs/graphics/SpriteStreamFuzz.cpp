// Any bytes as a saved sprite tree (a sprite and its child), loaded into a
// started engine whose image sets, animation and logics the saved names can
// find: the load never reads past the stream nor allocates more than it
// holds, and a tree it takes is animated, drawn with what it loaded (draw
// offsets, flags, clip) and saved again.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzEngine.h"
#include "libs/graphics/SaveStream.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteSaveLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzEngine& engine = CFuzzEngine::Get();
    CSprite* root = engine.Sprites().CreateSpriteByLogicName(1, 400, 300, 1000, "Idle", 0);
    CSprite* child = root ? root->CreateChildByLogicName(2, 410, 290, 1000, "Idle", 0) : nullptr;
    CMemorySaveStream stream(std::vector<uint8_t>(data, data + size));
    if (child && LoadSpriteTree(stream, {root})) {
        for (CSprite* sprite : {root, child}) {
            sprite->m_AnimPlayer.Update(16);
            sprite->Draw(engine.Back());
        }
        CMemorySaveStream again;
        SaveSpriteTree(again, {root});
    }
    engine.Sprites().DeleteAll();
    return 0;
}
