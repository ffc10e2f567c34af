/*
 * Throws the pieces of a picture across the screen as sprites that rise, fall and fade.
 * ExplodeImagePieces gives each piece it can show an arc motion for its place and a path motion
 * for its alpha, and stores both with the end time in the parameter words of the sprite's logic.
 * ExplodeImagePiecesLogic then reads those words, sets place and alpha from the game clock, and
 * flags the sprite for deletion at the end time. The motions belong to the logic once stored, so
 * it has to free them however the piece ends.
 */
#include "game/shell/ExplodeEffect.h"

#include <cstdlib>
#include <memory>

#include "game/shell/GameGlobals.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/RandomRange.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// The logic's parameter words.
enum EExplodeParam { PARAM_END_TIME, PARAM_ARC, PARAM_FADE };
constexpr int kStateRunning = 1;

CMotion* MotionAt(const CLogic& logic, int param) { return reinterpret_cast<CMotion*>(logic.m_anParams[param]); }

// The words are zeroed because this can run twice for one piece, at its end time and again in the
// ending call; deleting null does nothing.
void DeleteMotions(CLogic& logic)
{
    for (int param : {PARAM_ARC, PARAM_FADE}) {
        delete MotionAt(logic, param);
        logic.m_anParams[param] = 0;
    }
}

// An arc whose start, middle and end are one point moves nothing.
bool ArcMoves(CMotion& arc, int start, int duration)
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool known = arc.GetPos(start, &x0, &y0) && arc.GetPos(start + duration / 2, &x1, &y1) &&
                       arc.GetPos(start + duration, &x2, &y2);
    // An arc that cannot give its position at one of the three times counts as not moving too.
    return known && !(x0 == x1 && x1 == x2 && y0 == y1 && y1 == y2);
}
}  // namespace

bool CInvertedArcMotion::GetPos(int ms, int* x, int* y)
{
    int arcY = 0;
    const bool result = CArcMotion::GetPos(ms, x, &arcY);
    // Written even when the arc reports failure, so callers must test the result before they use
    // y.
    if (y)
        *y = m_nMirrorY - arcY;
    return result;
}

bool ExplodeImagePieces(const char* setName, const int* pieceX, const int* pieceY, int count,
                        const SExplodeSettings& s)
{
    if (!setName || !pieceX || !pieceY || count < 1 || s.riseMin > s.riseMax || s.fallMin > s.fallMax ||
        s.sideMin > s.sideMax)
        return false;
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    CImageSet* set = sets ? sets->FindSet(setName) : nullptr;
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CDisplay* display = GetDisplay(g_EngineCore);
    if (!set || !sprites || !display || !display->GetWork())
        return false;
    const int mirror = display->GetWork()->GetHeight();
    const int start = static_cast<int>(g_nGameTime + static_cast<DWORD>(s.delayMs));
    const int left = s.x - s.width / 2, top = s.y - s.height / 2;

    for (int i = 0; i < count; ++i) {
        const int frame = i + 1;
        CImage* image = frame <= set->GetLastFrame() ? set->GetImage(frame) : nullptr;
        if (!image)
            continue;
        // The start point is the piece's centre: with left 220, a piece at 40 that is 60 wide
        // starts at 220 + 40 + 30 = 290.
        const int px = left + pieceX[i] + image->GetWidth() / 2;
        const int py = top + pieceY[i] + image->GetHeight() / 2;
        const int side = RandomRange(0, 1) == 0 ? -1 : 1;
        int endX = px + side * RandomRange(s.sideMin, s.sideMax) + s.shiftX;
        // Keeps the two ends of the arc at least one pixel apart sideways.
        if (endX == px)
            endX = px + side;
        // Screen y grows downward, so a piece lands at least 5 pixels below its start and peaks at
        // least 5 above it. With py 200, no fall and a shiftY of -20, the landing place is 205 and
        // not 180.
        const int endY = std::max(py + RandomRange(s.fallMin, s.fallMax) + s.shiftY, py + 5);
        const int topY = std::min(py + s.shiftY - RandomRange(s.riseMin, s.riseMax), py - 5);

        auto arc = std::make_unique<CInvertedArcMotion>(mirror);
        // Start and end go in mirrored and GetPos mirrors them back: with a height of 480, py 200
        // goes in as 280 and comes out as 200.
        if (!arc->Init(start, px, mirror - py, endX, mirror - endY, s.durationMs, std::abs(py - topY), px, true,
                       false) ||
            !ArcMoves(*arc, start, s.durationMs))
            continue;
        auto fade = std::make_unique<CPathMotion>();
        fade->Init(start, 0, false, 3);
        // The path's first coordinate carries the alpha: 0 until fadeStartMs, then up to 255 at
        // the end of the flight. The second is unused.
        fade->AddKey(0, 0, 0);
        fade->AddKey(s.fadeStartMs, 0, 0);
        fade->AddKey(s.durationMs, 255, 0);

        // The ending call is asked for at once, so that a piece removed
        // before its first frame still frees its motions.
        CSprite* sprite = sprites->CreateSpriteByLogicName(s.spriteTypeId, px, py, s.depth, "ExplodeImagePiecesLogic",
                                                           SPRITE_ENDING_CALL);
        if (!sprite || !sprite->m_pLogic)
            continue;
        sprite->SetImageSet(set, frame);
        CLogic& logic = *sprite->m_pLogic;
        logic.m_anParams[PARAM_END_TIME] = start + s.durationMs;
        // Up to here the unique pointers free the motions on each skipped piece; from here only
        // DeleteMotions does.
        logic.m_anParams[PARAM_ARC] = reinterpret_cast<intptr_t>(arc.release());
        logic.m_anParams[PARAM_FADE] = reinterpret_cast<intptr_t>(fade.release());
    }
    // True even when pieces were skipped, so it does not prove that a sprite was made.
    return true;
}

void ExplodeImagePiecesLogic(CLogicObject* object)
{
    CLogic* logic = object ? object->m_pLogic.get() : nullptr;
    if (!logic)
        return;
    if (logic->m_nState == LOGIC_STATE_ENDING) {
        DeleteMotions(*logic);
        return;
    }
    if (logic->m_nState == LOGIC_STATE_NEW) {
        // The first call only sets the state and flags; the piece stays where it was created until
        // the next call.
        logic->m_nState = kStateRunning;
        object->SetFlags(object->GetFlags() | SPRITE_ENDING_CALL | SPRITE_NO_COLLIDE);
        return;
    }
    const int now = static_cast<int>(g_nGameTime);
    // Compared as a difference, so that the clock's wrap does not matter.
    if (now - static_cast<int>(logic->m_anParams[PARAM_END_TIME]) >= 0) {
        DeleteMotions(*logic);
        object->SetFlags(object->GetFlags() | SPRITE_DELETE);
        return;
    }
    int x = object->x, y = object->y, alpha = 0, unused = 0;
    // Without a position from the arc the piece stays where it is.
    if (CMotion* arc = MotionAt(*logic, PARAM_ARC); arc && arc->GetPos(now, &x, &y))
        object->x = x, object->y = y;
    if (CMotion* fade = MotionAt(*logic, PARAM_FADE); fade && fade->GetPos(now, &alpha, &unused)) {
        object->alpha = alpha;
        object->drawFlags |= DRAW_TRANSLUCENT;
    }
}
