// The logo's three sprite logics: a flickering ball, a star whose sparkle
// slows down, and a web address that writes itself out.
#include "game/screens/LogoState.h"

#include <cstddef>

#include "game/play/LogicRegistry.h"
#include "libs/core/RandomRange.h"
#include "libs/graphics/Sprite.h"

namespace {
constexpr int kAnimating = 15;

struct CLogoPlacement {
    int x, y;
    const char* imageSet;
    int firstFrame;
    int firstWait;  // ms the first frame stays
};

constexpr int kBallFrameMs = 20;
constexpr int kBallRedraws = 2;
constexpr int kStarFrames[] = {2, 1, 3, 0};
constexpr int kUrlFrameMs = 80;

constexpr CLogoPlacement kBall{424, 314, "LOGO_BALL", 5, kBallFrameMs};
constexpr CLogoPlacement kStar{280, 201, "LOGO_STAR", 0, 0};
constexpr CLogoPlacement kUrl{400, 432, "LOGO_URL", 1, kUrlFrameMs};

// Parameter words of the star's logic record.
enum EStarParam { STAR_NEXT_INDEX = 0, STAR_WAIT = 1 };

// The sprite of a logic object and its logic record, or null for an object
// that is not a sprite with a logic.
CSprite* LogicSprite(CLogicObject* object)
{
    CSprite* sprite = dynamic_cast<CSprite*>(object);
    return sprite && sprite->m_pLogic ? sprite : nullptr;
}

// State 0: the sprite takes its place and first frame, then animates.
bool PlaceOnFirstRun(CSprite* sprite, const CLogoPlacement& place)
{
    CLogic& logic = *sprite->m_pLogic;
    if (logic.m_nState != LOGIC_STATE_NEW)
        return logic.m_nState == kAnimating;
    sprite->x = place.x;
    sprite->y = place.y;
    sprite->SetImageSetByName(place.imageSet, place.firstFrame);
    logic.m_nState = kAnimating;
    logic.m_nWait = place.firstWait;
    return false;
}
}  // namespace

void LogoBallLogic(CLogicObject* pObject)
{
    CSprite* sprite = LogicSprite(pObject);
    if (!sprite || !PlaceOnFirstRun(sprite, kBall))
        return;
    int frame = RandomRange(1, 4);
    for (int redraw = 0; redraw < kBallRedraws && frame == sprite->m_nFrame; ++redraw)
        frame = RandomRange(1, 4);
    sprite->ShowFrame(frame);
    sprite->m_pLogic->m_nWait = kBallFrameMs;
}

void LogoStarLogic(CLogicObject* pObject)
{
    CSprite* sprite = LogicSprite(pObject);
    if (!sprite || !PlaceOnFirstRun(sprite, kStar))
        return;
    CLogic& logic = *sprite->m_pLogic;
    const size_t index = static_cast<size_t>(logic.m_anParams[STAR_NEXT_INDEX]) % std::size(kStarFrames);
    sprite->ShowFrame(kStarFrames[index]);
    logic.m_anParams[STAR_NEXT_INDEX] = static_cast<intptr_t>((index + 1) % std::size(kStarFrames));
    // The wait grows by a millisecond at each change, so the sparkle slows.
    logic.m_anParams[STAR_WAIT] += 1;
    logic.m_nWait = static_cast<int>(logic.m_anParams[STAR_WAIT]);
}

void LogoUrlLogic(CLogicObject* pObject)
{
    CSprite* sprite = LogicSprite(pObject);
    if (!sprite || !PlaceOnFirstRun(sprite, kUrl))
        return;
    int next = sprite->m_nFrame + 1;
    if (next > sprite->GetLastFrame())
        next = sprite->GetLastFrame();
    else if (!sprite->HasImageAt(next))
        next = sprite->GetFirstFrame();
    sprite->ShowFrame(next);
    sprite->m_pLogic->m_nWait = kUrlFrameMs;
}

const CLogicEntry* GetLogoLogics(int* count)
{
    static const CLogicEntry kLogoLogics[] = {
        {28, "LogoBallLogic", LogoBallLogic},
        {29, "LogoStarLogic", LogoStarLogic},
        {30, "LogoUrlLogic", LogoUrlLogic},
    };
    *count = static_cast<int>(sizeof kLogoLogics / sizeof kLogoLogics[0]);
    return kLogoLogics;
}
