// Queries over the running screen's sprites by the type id they were made
// with (g_EngineCore's sprite manager), and the hit test near a sprite.
#pragma once
#include <cstdint>

class CSprite;

// Flags every sprite of the id for removal; purgeNow deletes them at once.
// The count flagged; 0 when the engine is not ready.
int RemoveSpritesById(uint32_t typeId, bool purgeNow);
bool SpriteExists(uint32_t typeId);
// Sets the logic state of every sprite of the id that has a logic.
int SetSpriteLogicState(uint32_t typeId, int state);
// Calls the sprite's logic once, when it has one.
void RunSpriteLogic(CSprite* sprite);
int RunSpriteLogicsById(uint32_t typeId);

// The sprite's image rectangle with the hot spot on the sprite's position,
// widened by dx on both sides and dy at top and bottom, holds the point.
bool IsPointNearSprite(const CSprite* sprite, int x, int y, int dx, int dy);
