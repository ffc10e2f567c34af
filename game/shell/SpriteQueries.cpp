/*
 * Finds sprites in the engine's list by id and removes them, sets their logic state or runs their
 * logic. The id functions all start from SpritesOf, which returns an empty list while the engine
 * is not ready, so they then report 0 or false.
 */
#include "game/shell/SpriteQueries.h"

#include <vector>

#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// The sprites of the id, gathered first: a logic run on the way may add
// sprites to the list.
std::vector<CSprite*> SpritesOf(uint32_t typeId)
{
    std::vector<CSprite*> found;
    CSpriteMgr* mgr = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    if (!mgr)
        return found;
    // GetNextSprite takes no argument, so the manager holds the place in the list and another walk
    // in between would disturb this one.
    for (CSprite* sprite = mgr->GetFirstSprite(); sprite; sprite = mgr->GetNextSprite())
        if (sprite->GetId() == typeId)
            found.push_back(sprite);
    return found;
}
}  // namespace

int RemoveSpritesById(uint32_t typeId, bool purgeNow)
{
    const std::vector<CSprite*> sprites = SpritesOf(typeId);
    // Marking alone leaves a sprite in the list: until a purge, SpriteExists still finds it and a
    // second call counts it again.
    for (CSprite* sprite : sprites)
        sprite->SetFlags(sprite->GetFlags() | SPRITE_DELETE);
    // A non-empty list shows that the manager exists.
    if (purgeNow && !sprites.empty())
        GetSpriteMgr(g_EngineCore)->PurgeDeleted();
    return static_cast<int>(sprites.size());
}

bool SpriteExists(uint32_t typeId) { return !SpritesOf(typeId).empty(); }

int SetSpriteLogicState(uint32_t typeId, int state)
{
    int count = 0;
    for (CSprite* sprite : SpritesOf(typeId))
        if (sprite->m_pLogic) {
            sprite->m_pLogic->m_nState = state;
            ++count;
        }
    return count;
}

void RunSpriteLogic(CSprite* sprite)
{
    if (sprite && sprite->m_pLogic)
        sprite->RunLogic();
}

int RunSpriteLogicsById(uint32_t typeId)
{
    int count = 0;
    // Runs over a snapshot, so sprites added by a logic on the way wait for the next call.
    for (CSprite* sprite : SpritesOf(typeId))
        if (sprite->m_pLogic) {
            RunSpriteLogic(sprite);
            ++count;
        }
    return count;
}

bool IsPointNearSprite(const CSprite* sprite, int x, int y, int dx, int dy)
{
    if (!sprite || !sprite->m_pImage)
        return false;
    const CImage* image = sprite->m_pImage;
    const int left = sprite->x - image->GetHotspotX();
    const int top = sprite->y - image->GetHotspotY();
    // The - 1 gives inclusive edges: an image 10 wide at left 100 with dx 5 accepts x from 95 to
    // 114.
    const RECT near{left - dx, top - dy, left + image->GetWidth() - 1 + dx, top + image->GetHeight() - 1 + dy};
    return PtInRectInclusive(x, y, near);
}
