// The per-frame logics of the letter row: the tile, its power-up overlay and
// the highlight under the mouse.
#include <cstdint>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/LogicSteps.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordPlayInput.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/core/RandomRange.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// Runs the sprites of the letter row frame by frame as small state machines over the records in
// g_LetterGrid. A resting tile compares its position with the slot its record has now and, when
// they differ, goes through move start and moving back to rest. It also makes its power-up
// overlay, reports the mouse over it and drops itself into the word at a set time. Overlay and
// highlight follow a tile sprite found by id, so they notice when it is gone. The tile logics
// report the hovered tile for the highlight logic to use and reset.
constexpr int kScreenWidth = 800;
constexpr DWORD kLeaveFadeMs = 650;
// Longer than the 500 ms fade-out, so when a tile's kind changes the old overlay has gone before
// the new one comes up.
constexpr DWORD kOverlayWaitMs = 600;
constexpr DWORD kOverlayFadeInMs = 300;
constexpr DWORD kOverlayFadeOutMs = 500;
constexpr int kShadowAlpha = 148;
constexpr int kInWordAlpha = 200;
constexpr int kHoverRowAlpha = 170;
constexpr int kHoverWordAlpha = 200;
constexpr int kHoverHiddenAlpha = 180;
constexpr int kShadowDx = 3, kShadowDy = 4;
constexpr int kNewShadowDx = 10, kNewShadowDy = 10;

CSpriteMgr* Sprites() { return g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr; }

// Sprites refer to one another by unique id, not by pointer. Id 0, an unknown id and a sprite
// already flagged for removal all count as none.
CSprite* SpriteByUniqueId(intptr_t id)
{
    CSpriteMgr* sprites = Sprites();
    CSprite* sprite = sprites && id != 0 ? sprites->FindById(static_cast<uint32_t>(id)) : nullptr;
    return sprite && !(sprite->GetFlags() & SPRITE_DELETE) ? sprite : nullptr;
}

// Times are kept in signed logic words; the cast back to DWORD restores the same 32 bits, even
// where the word turned negative.
DWORD ParamTime(const CLogic& logic, int param) { return static_cast<DWORD>(logic.m_anParams[param]); }
void SetParamTime(CLogic& logic, int param, DWORD time) { logic.m_anParams[param] = static_cast<intptr_t>(time); }

bool IsLastInWord(const CLetterTile& tile)
{
    return g_WordArea.IsLastTile(tile.m_nId);
}

// Racing ends its round through the mode manager's done flag, so that is asked besides the play
// step.
bool IsLeavingStep()
{
    return g_nPlayStep == PLAYSTEP_ROUND_OVER || g_nPlayStep == PLAYSTEP_GAME_OVER ||
           (g_nGameMode == GM_RACING && g_GameModeMgr.IsDone());
}

// The offset given here does not last: FollowWithShadow runs at the end of the same tile step and
// sets the shadow 3, 4 px off.
void CreateShadow(CSprite* tile, CLogic& logic)
{
    CSpriteMgr* sprites = Sprites();
    CSprite* shadow = sprites ? sprites->CreateSpriteByLogicName(SPRITE_TILE_SHADOW, tile->x + kNewShadowDx,
                                                                 tile->y + kNewShadowDy, tile->m_nDepth - 1,
                                                                 "DoNothing", SPRITE_NO_COLLIDE)
                              : nullptr;
    if (!shadow)
        return;
    shadow->SetImageSetByName("GAME_LETTERTILES_SHADOWS", 1);
    logic.m_anParams[TILE_PARAM_SHADOW] = static_cast<intptr_t>(shadow->m_nUniqueId);
}

void FollowWithShadow(const CSprite* tile, const CLogic& logic)
{
    CSprite* shadow = SpriteByUniqueId(logic.m_anParams[TILE_PARAM_SHADOW]);
    if (!shadow)
        return;
    shadow->x = tile->x + kShadowDx;
    shadow->y = tile->y + kShadowDy;
    shadow->drawFlags |= DRAW_TRANSLUCENT;
    // A higher alpha is fainter. Under an opaque tile the shadow has 148; under a tile in the
    // word, at 200, it takes 200 so that it does not stand out more than the tile.
    const bool fainter = (tile->drawFlags & DRAW_TRANSLUCENT) && tile->alpha > kShadowAlpha;
    shadow->alpha = fainter ? tile->alpha : kShadowAlpha;
}

void RemoveTile(CSprite* tile, const CLogic& logic)
{
    // The shadow goes first, as its id is known only from the tile's logic words. The overlay
    // removes itself when it no longer finds the tile sprite.
    if (CSprite* shadow = SpriteByUniqueId(logic.m_anParams[TILE_PARAM_SHADOW]))
        RemoveSprite(shadow);
    RemoveSprite(tile);
}

// Starts from wherever the sprite is now. A resting tile sets the duration itself; a shuffle or
// arrangement leaves it 0 and gets a random one. It is used up here, so it cannot carry over into
// the next move.
void StartMove(CSprite* sprite, CLogic& logic)
{
    const DWORD pending = ParamTime(logic, TILE_PARAM_PENDING_MS);
    const DWORD duration = pending ? pending : static_cast<DWORD>(RandomRange(333, 750));
    SetParamTime(logic, TILE_PARAM_MOVE_START, g_nGameTime);
    SetParamTime(logic, TILE_PARAM_MOVE_END, g_nGameTime + duration);
    logic.m_anParams[TILE_PARAM_START_X] = sprite->x;
    logic.m_anParams[TILE_PARAM_START_Y] = sprite->y;
    logic.m_anParams[TILE_PARAM_PENDING_MS] = 0;
    logic.m_nState = TILE_STATE_MOVING;
}

// The slot is passed in afresh each frame, so a tile whose slot changes on the way heads for the
// new one without starting over.
void Move(CSprite* sprite, CLogic& logic, int slotX, int slotY)
{
    const int start = static_cast<int>(ParamTime(logic, TILE_PARAM_MOVE_START));
    const DWORD length = ParamTime(logic, TILE_PARAM_MOVE_END) - ParamTime(logic, TILE_PARAM_MOVE_START);
    // Unsigned subtraction gives the right time passed even when the game clock wraps round during
    // the move.
    const DWORD elapsed = g_nGameTime - ParamTime(logic, TILE_PARAM_MOVE_START);
    // This also catches a move of no length. The sprite is put exactly on the slot, or the resting
    // frame would see a difference and start another move.
    if (elapsed >= length) {
        sprite->x = slotX;
        sprite->y = slotY;
        logic.m_nState = LOGIC_STATE_SHOWN;
        PlayTileStopSound();
        return;
    }
    const int t = start + static_cast<int>(elapsed), end = start + static_cast<int>(length);
    sprite->x = Interpolate(start, end, static_cast<int>(logic.m_anParams[TILE_PARAM_START_X]), slotX, t);
    sprite->y = Interpolate(start, end, static_cast<int>(logic.m_anParams[TILE_PARAM_START_Y]), slotY, t);
}

// The overlay a tile shows is of its present kind: one of a kind the tile
// no longer has (gone to none, or given another in the same submission) is
// forgotten and fades out by itself, and the kind's own overlay comes.
void KeepOverlay(CSprite* sprite, CLogic& logic, const CLetterTile& tile)
{
    const CSprite* shown = SpriteByUniqueId(logic.m_anParams[TILE_PARAM_OVERLAY]);
    if (shown && shown->m_pLogic &&
        static_cast<uint32_t>(shown->m_pLogic->m_anParams[OVERLAY_PARAM_KIND]) == tile.m_nPowerup)
        return;
    // Only the link is cut: the old overlay compares its own kind with the tile's and fades out by
    // itself. If no new one can be made the link stays 0, and the next resting frame tries again.
    logic.m_anParams[TILE_PARAM_OVERLAY] = 0;
    if (tile.m_nPowerup == POWERUP_NONE)
        return;
    CSpriteMgr* sprites = Sprites();
    CSprite* overlay = sprites ? sprites->CreateSpriteByLogicName(SPRITE_TILE_POWERUP, sprite->x, sprite->y,
                                                                  sprite->m_nDepth + 1, "LetterGridTilePowerupLogic",
                                                                  SPRITE_NO_COLLIDE)
                               : nullptr;
    if (!overlay || !overlay->m_pLogic)
        return;
    // Hidden while it waits; its logic's first state brings it into view.
    overlay->drawFlags |= DRAW_HIDDEN;
    overlay->m_pLogic->m_nWait = kOverlayWaitMs;
    overlay->m_pLogic->m_anParams[OVERLAY_PARAM_TILE_ID] = static_cast<intptr_t>(tile.m_nId);
    overlay->m_pLogic->m_anParams[OVERLAY_PARAM_TILE_SPRITE] = static_cast<intptr_t>(sprite->m_nUniqueId);
    overlay->m_pLogic->m_anParams[OVERLAY_PARAM_KIND] = static_cast<intptr_t>(tile.m_nPowerup);
    logic.m_anParams[TILE_PARAM_OVERLAY] = static_cast<intptr_t>(overlay->m_nUniqueId);
}

// One frame of a tile at rest, and the only state in which a tile takes clicks, joins the word or
// changes its picture. Leaving comes before the slot check, so a tile fades where it stands.
void RestingFrame(CSprite* sprite, CLogic& logic, CLetterTile& tile)
{
    KeepOverlay(sprite, logic, tile);
    // In a crowded row several tiles may lie under the mouse, but just the topmost sprite's id
    // matches, so one tile is hovered and clicked.
    const bool over = g_LetterGrid.FindTopTileSpriteAt(g_ptMouse.x, g_ptMouse.y) == sprite->m_nUniqueId;
    if (over)
        g_LetterGrid.SetHovered(sprite->m_nUniqueId, tile.m_nId);

    const DWORD addTime = ParamTime(logic, TILE_PARAM_ADD_TIME);
    if (addTime != 0 && IsTimeReached(addTime)) {
        // Cleared before the tile is added, so it tries once. A tile the player has meanwhile put
        // into the word is not added again.
        logic.m_anParams[TILE_PARAM_ADD_TIME] = 0;
        if (!tile.m_nInWord)
            g_WordArea.AddTile(&tile, true, true);
    }
    // The hover report above does not depend on the play step, but a click counts only while
    // playing.
    if (g_nPlayStep == PLAYSTEP_PLAYING && over && g_bClicked)
        TakeWordPlayClick({CWordPlayInput::TILE, 0, tile.m_nId});
    if (IsLeavingStep()) {
        logic.m_nState = LOGIC_STATE_LEAVE;
        return;
    }
    // The frame number is the letter itself, so a tile given another letter in place changes its
    // picture here, and an unchanged one is not set again.
    if (sprite->m_nFrame != static_cast<int>(tile.m_nLetter))
        sprite->SetImageSetByName("GAME_LETTERTILES_NORMAL", static_cast<int>(tile.m_nLetter));
    if (tile.m_nInWord) {
        sprite->drawFlags |= DRAW_TRANSLUCENT;
        sprite->alpha = kInWordAlpha;
    } else {
        sprite->drawFlags &= ~DRAW_TRANSLUCENT;
        sprite->alpha = 0;
    }
    int slotX = 0, slotY = 0;
    if (g_LetterGrid.GetTilePosition(tile.m_nId, &slotX, &slotY) && (sprite->x != slotX || sprite->y != slotY)) {
        // A tile coming from off the screen, at -50 or 850, takes 750 ms; one at another height
        // 500; one merely shifting along the row, say from 325 to 300, takes 200.
        DWORD duration = 200;
        if (sprite->x < 0 || sprite->x > kScreenWidth)
            duration = 750;
        else if (sprite->y != slotY)
            duration = 500;
        SetParamTime(logic, TILE_PARAM_PENDING_MS, duration);
        logic.m_nState = TILE_STATE_MOVE_START;
    }
}
}  // namespace

// A sprite whose record is gone does nothing more. Shuffle and ArrangeWord set the move start
// state from outside, while the other changes of state are made in the steps below.
void LetterGridTileLogic(CLogicObject* pObject)
{
    auto* sprite = static_cast<CSprite*>(pObject);
    CLogic& logic = *sprite->m_pLogic;
    CLetterTile* tile = g_LetterGrid.FindTileById(static_cast<uint32_t>(logic.m_anParams[TILE_PARAM_TILE_ID]));
    if (!tile)
        return;
    int slotX = 0, slotY = 0;
    g_LetterGrid.GetTilePosition(tile->m_nId, &slotX, &slotY);

    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(sprite);
        logic.m_nState = LOGIC_STATE_SHOWN;
        // Dealt tiles start at x -50 or 850, so 0, 0 can serve as the mark for going straight to
        // the slot.
        if (sprite->x == 0 && sprite->y == 0) {  // made again by a loaded game
            sprite->x = slotX;
            sprite->y = slotY;
        }
        CreateShadow(sprite, logic);
        break;
    case TILE_STATE_MOVE_START:
        StartMove(sprite, logic);
        break;
    case TILE_STATE_MOVING:
        Move(sprite, logic, slotX, slotY);
        break;
    case LOGIC_STATE_LEAVE:
        // The fade is set up once, then its first step runs in the same frame through the fall
        // into the leaving state.
        BeginFade(logic, g_nGameTime, g_nGameTime + kLeaveFadeMs);
        logic.m_nState = LOGIC_STATE_LEAVING;
        [[fallthrough]];
    case LOGIC_STATE_LEAVING:
        if (RunFade(sprite, false))
            RemoveTile(sprite, logic);
        break;
    case LOGIC_STATE_SHOWN:
        RestingFrame(sprite, logic, *tile);
        break;
    default:
        break;
    }
    FollowWithShadow(sprite, logic);
}

// The overlay holds the ids of its tile and of the tile's sprite, and the kind it was made for.
// The kind stays fixed: when the tile's differs, this overlay leaves and the tile makes another.
void LetterGridTilePowerupLogic(CLogicObject* pObject)
{
    auto* overlay = static_cast<CSprite*>(pObject);
    CLogic& logic = *overlay->m_pLogic;
    const CLetterTile* tile =
        g_LetterGrid.FindTileById(static_cast<uint32_t>(logic.m_anParams[OVERLAY_PARAM_TILE_ID]));
    const CSprite* tileSprite = SpriteByUniqueId(logic.m_anParams[OVERLAY_PARAM_TILE_SPRITE]);
    // Either one missing ends the overlay at once, without a fade; this is how overlays go when
    // the row is set up again.
    if (!tile || !tileSprite) {
        RemoveSprite(overlay);
        return;
    }
    overlay->x = tileSprite->x;
    overlay->y = tileSprite->y;
    const bool tileFaded = (tileSprite->drawFlags & DRAW_TRANSLUCENT) != 0;
    // Takes over the tile's drawing flags and alpha, so that the mark looks as faint as the tile
    // when it is in the word.
    const auto copyTile = [&] {
        overlay->drawFlags = tileSprite->drawFlags;
        overlay->alpha = tileSprite->alpha;
    };

    const int kind = static_cast<int>(logic.m_anParams[OVERLAY_PARAM_KIND]);
    const bool outdated = tile->m_nPowerup != static_cast<uint32_t>(kind);

    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        // Outdated before it was ever shown: it goes unseen.
        if (outdated) {
            RemoveSprite(overlay);
            return;
        }
        MarkNoCollide(overlay);
        if (const char* set = GetPowerupName(kind))
            overlay->SetImageSetByName(set, static_cast<int>(tile->m_nLetter));
        overlay->drawFlags &= ~DRAW_HIDDEN;
        BeginFade(logic, g_nGameTime, g_nGameTime + kOverlayFadeInMs);
        logic.m_nState = LOGIC_STATE_APPEARING;
        [[fallthrough]];
    case LOGIC_STATE_APPEARING:
        if (outdated) {
            logic.m_nState = LOGIC_STATE_LEAVE;
        } else if (tileFaded) {
            copyTile();
            logic.m_nState = LOGIC_STATE_SHOWN;
        } else if (RunFade(overlay, true)) {
            logic.m_nState = LOGIC_STATE_SHOWN;
        }
        break;
    case LOGIC_STATE_SHOWN:
        copyTile();
        if (outdated)
            logic.m_nState = LOGIC_STATE_LEAVE;
        break;
    case LOGIC_STATE_LEAVE:
        BeginFade(logic, g_nGameTime, g_nGameTime + kOverlayFadeOutMs);
        logic.m_nState = LOGIC_STATE_LEAVING;
        [[fallthrough]];
    case LOGIC_STATE_LEAVING:
        // On a translucent tile the overlay goes at once rather than fading by itself.
        if (tileFaded || RunFade(overlay, false))
            RemoveSprite(overlay);
        break;
    default:
        break;
    }
    // Keeps the overlay just above its tile if the tile's depth changes. The resort flag is needed
    // because sprites are drawn in list order.
    if (overlay->m_nDepth != tileSprite->m_nDepth + 1) {
        overlay->m_nDepth = tileSprite->m_nDepth + 1;
        overlay->SetFlags(overlay->GetFlags() | SPRITE_RESORT);
    }
}

// One highlight serves the whole row and moves to the tile last reported. Coming out of hiding
// takes one step to change state, and the next places and shows it.
void LetterGridTileHoverLogic(CLogicObject* pObject)
{
    auto* highlight = static_cast<CSprite*>(pObject);
    CLogic& logic = *highlight->m_pLogic;
    const uint32_t hoveredSprite = g_LetterGrid.GetHoveredSprite();

    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(highlight);
        highlight->drawFlags |= DRAW_HIDDEN | DRAW_TRANSLUCENT;
        highlight->alpha = kHoverHiddenAlpha;
        highlight->SetImageSetByName("GAME_LETTERTILES_HIGHLIGHT", 1);
        logic.m_nState = LOGIC_STATE_HIDDEN;
        [[fallthrough]];
    case LOGIC_STATE_HIDDEN:
        if (hoveredSprite != 0)
            logic.m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN: {
        const CSprite* over = SpriteByUniqueId(hoveredSprite);
        const CLetterTile* tile = g_LetterGrid.FindTileById(g_LetterGrid.GetHoveredTile());
        if (!over || !tile) {
            highlight->drawFlags |= DRAW_HIDDEN;
            logic.m_nState = LOGIC_STATE_HIDDEN;
            break;
        }
        // Of the tiles in the word just the last lights up, while a tile still free in the row
        // does so wherever it stands.
        const bool shown = !tile->m_nInWord || IsLastInWord(*tile);
        highlight->drawFlags = shown ? (highlight->drawFlags & ~DRAW_HIDDEN) : (highlight->drawFlags | DRAW_HIDDEN);
        highlight->drawFlags |= DRAW_TRANSLUCENT;
        highlight->alpha = tile->m_nInWord ? kHoverWordAlpha : kHoverRowAlpha;
        highlight->x = over->x;
        highlight->y = over->y;
        // Tiles are dealt 5 apart in depth, so 10 above a tile at 705 gives 715, over a neighbour
        // at 710 and its overlay at 711.
        if (highlight->m_nDepth != over->m_nDepth + 10) {
            highlight->m_nDepth = over->m_nDepth + 10;
            highlight->SetFlags(highlight->GetFlags() | SPRITE_RESORT);
        }
        break;
    }
    default:
        break;
    }
    // The sprite id is reset after use, so unless a tile reports itself again the next step finds
    // no sprite and hides the highlight. The tile id is kept and means nothing without the sprite.
    g_LetterGrid.SetHovered(0, g_LetterGrid.GetHoveredTile());
}
