// A number of spinning digits and the fading score numbers.
#include "game/play/ScoreNumberLogics.h"

#include <cstdio>
#include <cstring>

#include "game/play/LogicSteps.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// Runs score displays as per-frame sprite logics whose state lives in the logic's parameter words.
// ScoreNumberLogic owns a text buffer and one child sprite per digit; when its value word changes
// it prints the new text and sets the changed digits spinning. Each digit finds its number by
// unique id on every call, reads its own character from that text and removes itself if the number
// is gone. The two alpha logics stand apart from this and share GlideOut, which moves a sprite,
// fades it and removes it at its end time.
constexpr int kDigitSpacing = 31;
constexpr int kDigitDepth = 1000;
constexpr DWORD kSpinStagger = 150;
constexpr DWORD kAlphaOutFadeInMs = 300;
constexpr int kTextSize = kMaxScoreDigits + 1;
// The number's own words after the creator's two: the value its text shows
// and the children's unique ids.
constexpr int kParamShown = 2;
// The first of a run of words, one per digit: with 31 digits they take up words 3 to 33.
constexpr int kParamChildren = 3;
// A digit's words: its number's unique id, its index and its spin start.
enum { DIGIT_PARENT = 0, DIGIT_INDEX = 1, DIGIT_SPIN_AT = 2 };
constexpr int kDigitSpinning = 90003;

CSpriteMgr* Sprites()
{
    return GetSpriteMgr(g_EngineCore);
}

int ClampedDigits(const CLogic& logic)
{
    int digits = static_cast<int>(logic.m_anParams[SCORE_PARAM_DIGITS]);
    // The creator's digit count is held to 1 to 31, so the loops over the digits stay within the
    // text and the id words.
    return digits < 1 ? 1 : (digits > kMaxScoreDigits ? kMaxScoreDigits : digits);
}

// The value zero-padded to the digit count, cut to the text's size.
void PrintNumber(CLogic& logic)
{
    char* text = reinterpret_cast<char*>(logic.m_pBuffer.get());
    // A value of 42 with 5 digits becomes "00042". Recording the value as shown is what lets
    // ScoreNumberLogic notice the next change.
    std::snprintf(text, kTextSize, "%0*ld", ClampedDigits(logic), static_cast<long>(logic.m_anParams[SCORE_PARAM_VALUE]));
    logic.m_anParams[kParamShown] = logic.m_anParams[SCORE_PARAM_VALUE];
}

void ShowDigit(CSprite* digit, const char* text)
{
    int index = static_cast<int>(digit->m_pLogic->m_anParams[DIGIT_INDEX]);
    // Anything but a digit shows as 0: -5 in three places prints as "-05" and appears as 005.
    char c = index < static_cast<int>(std::strlen(text)) ? text[index] : '0';
    digit->ShowFrame(c >= '0' && c <= '9' ? c - '0' : 0);
}
}  // namespace

void ScoreNumberLogic(CLogicObject* pObject)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    CLogic& logic = *pObject->m_pLogic;
    const int digits = ClampedDigits(logic);
    if (logic.m_nState == LOGIC_STATE_ENDING) {
        // The digits go with their number.
        for (int i = 0; i < digits && Sprites(); ++i)
            if (CSprite* child = Sprites()->FindById(static_cast<uint32_t>(logic.m_anParams[kParamChildren + i])))
                RemoveSprite(child);
        return;
    }
    if (logic.m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        HideSprite(pObject);
        pObject->SetFlags(pObject->GetFlags() | SPRITE_ENDING_CALL);
        logic.m_pBuffer = std::make_unique<uint8_t[]>(kTextSize);
        logic.m_nBufferSize = kTextSize;
        PrintNumber(logic);
        // Centres the row on the sprite. Three digits at x = 100 start at 100 - 46 + 15 = 69 and
        // stand at 69, 100 and 131.
        int firstX = sprite->x - (digits * kDigitSpacing) / 2 + 15;
        for (int i = 0; i < digits; ++i) {
            CSprite* child = Sprites() ? Sprites()->CreateSpriteByLogicName(kScoreDigitSprite, firstX + i * kDigitSpacing,
                                                                           sprite->y, kDigitDepth, "ScoreDigitLogic", 0)
                                       : nullptr;
            // The id is kept instead of a pointer, so a digit that has been removed is simply not
            // found later. 0 stands for a digit that could not be created.
            logic.m_anParams[kParamChildren + i] = child ? child->m_nUniqueId : 0;
            if (!child || !child->m_pLogic)
                continue;
            if (sprite->m_pImageSet)
                child->SetImageSet(sprite->m_pImageSet, 0);
            child->m_pLogic->m_anParams[DIGIT_PARENT] = sprite->m_nUniqueId;
            child->m_pLogic->m_anParams[DIGIT_INDEX] = i;
            child->m_pLogic->m_nState = kScoreDigitIdle;
        }
        logic.m_nState = LOGIC_STATE_SHOWN;
        return;
    }
    if (logic.m_anParams[kParamShown] == logic.m_anParams[SCORE_PARAM_VALUE])
        return;
    char before[kTextSize];
    // The old text must be saved before PrintNumber overwrites it, as the comparison below needs
    // both.
    std::memcpy(before, logic.m_pBuffer.get(), kTextSize);
    PrintNumber(logic);
    const char* text = reinterpret_cast<const char*>(logic.m_pBuffer.get());
    int first = 0;
    while (first < digits && before[first] == text[first])
        ++first;
    // Every digit from the first difference rightwards spins, even one that keeps its value. From
    // "00199" to "00205" the first difference is at index 2, so indexes 2, 3 and 4 start 0, 150
    // and 300 after now on the game clock.
    for (int i = first; i < digits; ++i) {
        CSprite* child = Sprites() ? Sprites()->FindById(static_cast<uint32_t>(logic.m_anParams[kParamChildren + i])) : nullptr;
        if (!child || !child->m_pLogic)
            continue;
        child->m_pLogic->m_anParams[DIGIT_SPIN_AT] = g_nGameTime + kSpinStagger * (i - first);
        child->m_pLogic->m_nState = kDigitSpinning;
    }
}

void ScoreDigitLogic(CLogicObject* pObject)
{
    CSprite* digit = AsSprite(pObject);
    if (!digit)
        return;
    CLogic& logic = *pObject->m_pLogic;
    CSprite* number = Sprites() ? Sprites()->FindById(static_cast<uint32_t>(logic.m_anParams[DIGIT_PARENT])) : nullptr;
    // A digit never outlives its number or reads a text that is gone.
    if (!number || !number->m_pLogic || !number->m_pLogic->m_pBuffer) {
        RemoveSprite(pObject);
        return;
    }
    const char* text = reinterpret_cast<const char*>(number->m_pLogic->m_pBuffer.get());
    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(pObject);
        logic.m_nState = kScoreDigitIdle;
        [[fallthrough]];
    case kScoreDigitIdle:
        ShowDigit(digit, text);
        break;
    case kDigitSpinning:
        // While it waits its turn the digit keeps its old frame, although the number's text
        // already holds the new value.
        if (!IsTimeReached(static_cast<DWORD>(logic.m_anParams[DIGIT_SPIN_AT])))
            break;
        if (!digit->m_AnimPlayer.GetAni() || digit->m_AnimPlayer.IsStopped()) {
            // A start time other than 0 means that the spin is still to begin. It is cleared once
            // the animation is set, so the next stop ends the spin and shows the new digit. If the
            // animation cannot be set, the digit changes at once without spinning.
            if (logic.m_anParams[DIGIT_SPIN_AT] != 0 && digit->SetAnimationByName("GAME_LETTERSPIN", false)) {
                logic.m_anParams[DIGIT_SPIN_AT] = 0;
                break;
            }
            logic.m_nState = kScoreDigitIdle;
            ShowDigit(digit, text);
            break;
        }
        digit->m_AnimPlayer.Update(g_nSpriteDelta);
        break;
    default:
        break;
    }
}

namespace {
DWORD Time(const CLogic& logic, int index)
{
    return static_cast<DWORD>(logic.m_anParams[index]);
}

// The glide and the fade out from a time to the end time; true (and the
// sprite removed) once the end has come.
bool GlideOut(CLogicObject* object, DWORD from, bool moveX)
{
    CLogic& logic = *object->m_pLogic;
    const DWORD end = Time(logic, SCORE_PARAM_END);
    // Differences of the unsigned clock taken as signed numbers stay right when the clock wraps
    // between the two times.
    const int span = static_cast<int32_t>(end - from);
    const int at = static_cast<int32_t>(g_nGameTime - from);
    auto along = [&](int a, int b) {
        return Interpolate(0, span, static_cast<int>(logic.m_anParams[a]), static_cast<int>(logic.m_anParams[b]), at);
    };
    BeginFade(logic, from, end);
    object->drawFlags |= DRAW_TRANSLUCENT;
    object->alpha = FadeLevel(logic, false);
    if (moveX)
        object->x = along(SCORE_PARAM_FROM_X, SCORE_PARAM_TO_X);
    object->y = along(SCORE_PARAM_FROM_Y, SCORE_PARAM_TO_Y);
    if (!IsTimeReached(end))
        return false;
    // Both callers return straight after this, so nothing touches the sprite once it is removed.
    RemoveSprite(object);
    return true;
}
}  // namespace

void ScoreAlphaOutLogic(CLogicObject* pObject)
{
    CLogic& logic = *pObject->m_pLogic;
    // The fade in takes the first 300 of the span and the rise the rest. With a start of 1000 and
    // an end of 2000, the number fades in at its first height until 1300, then rises and fades out
    // until 2000. Its x is left alone.
    const DWORD faded = Time(logic, SCORE_PARAM_START) + kAlphaOutFadeInMs;
    if (logic.m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        HideSprite(pObject);
        BeginFade(logic, Time(logic, SCORE_PARAM_START), faded);
        logic.m_nState = LOGIC_STATE_FADE_IN;
    }
    if (logic.m_nState == LOGIC_STATE_FADE_IN) {
        pObject->y = static_cast<int>(logic.m_anParams[SCORE_PARAM_FROM_Y]);
        if (!RunFade(pObject, true))
            return;
        // Goes on into GlideOut in the same call, so no frame is lost between the phases.
        logic.m_nState = LOGIC_STATE_FADE_OUT;
    }
    GlideOut(pObject, faded, false);
}

void ScoreAlphaDestLogic(CLogicObject* pObject)
{
    CLogic& logic = *pObject->m_pLogic;
    if (logic.m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        logic.m_nState = LOGIC_STATE_FADE_OUT;
    }
    // The start may lie ahead, so the number stays hidden until then. It has no fade in: from the
    // start time it glides in x and y and fades out over the whole span.
    if (!IsTimeReached(Time(logic, SCORE_PARAM_START))) {
        HideSprite(pObject);
        return;
    }
    ShowSprite(pObject);
    GlideOut(pObject, Time(logic, SCORE_PARAM_START), true);
}
