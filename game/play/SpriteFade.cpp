// Translucency fades on the game clock for the play screen's own sprites.
#include "game/play/SpriteFade.h"

#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/Sprite.h"

bool StepFade(CSprite* sprite, DWORD start, DWORD end, int from, int to)
{
    if (!sprite)
        return true;
    sprite->drawFlags |= DRAW_TRANSLUCENT;
    // Times are compared as distances from the start, so a clock wrap mid-fade cannot stall it.
    const DWORD elapsed = g_nGameTime - start, length = end - start;
    const bool done = elapsed >= length;
    sprite->alpha = done ? to : Interpolate(0, static_cast<int>(length), from, to, static_cast<int>(elapsed));
    return done;
}

void RemoveSprite(CSprite* sprite)
{
    if (sprite)
        sprite->SetFlags(sprite->GetFlags() | SPRITE_DELETE);
}
