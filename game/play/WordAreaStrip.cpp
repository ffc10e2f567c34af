// The word area on screen: the box with the word coloured by its standing,
// and the message strip under it with its timed show, hide and fades.
#include <cstring>
#include <string>

#include "game/play/LogicSteps.h"
#include "game/play/WordArea.h"
#include "game/play/WordLists.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/ScreenText.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/SpriteQueries.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/ZubInfo.h"

namespace {
// Paints the word box and the message strip below it, and runs the strip's timing. A message is
// stored by ShowMessageText with its show and hide times, and UpdateMessage draws it when due and
// later ends it. Fades are done by a cover sprite carrying the empty strip's picture, whose logic
// calls back into the word area when a fade-out is over. A time of 0 means none is set, and the
// strip shows text only while the show time is 0.
constexpr uint32_t kMessageSprite = 3202;
constexpr int kStripDy = 44;
constexpr int kMessageDepth = 10;
// The strip's lit band, which its cover paints back, is narrower than the
// word box: a message keeps inside it, clipped should a text ever be too long.
constexpr int kMessageHalfWidth = 180;
constexpr int kMessageTop = 33, kMessageBottom = 53;


// Gives null when the engine is not ready or the set or frame does not exist; DrawWordBox and
// DrawOnScreen then skip their drawing.
CImage* FindFrame(const char* setName, int frame)
{
    CImageSetMgr* sets = g_EngineCore.IsReady() ? g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS)
                                                : nullptr;
    CImageSet* set = sets ? sets->FindSet(setName) : nullptr;
    return set && frame >= set->GetFirstFrame() && frame <= set->GetLastFrame() ? set->GetImage(frame) : nullptr;
}

// Into the back buffer and the work buffer at once, so that the text drawn
// after it lies on top and both survive the next background restore.
void DrawOnScreen(CImage* image, int x, int y)
{
    CDisplay* display = g_EngineCore.IsReady() ? GetDisplay(g_EngineCore) : nullptr;
    if (!image || !display)
        return;
    for (CDisplayBuffer* buffer : {display->GetBack(), display->GetWork()}) {
        SDrawState state;
        state.x = x;
        state.y = y;
        image->Draw(state, buffer, 0);
    }
}

// Up to eight letters use the full height, and each longer length a smaller one down to 1400, so
// that long words fit the box.
int WordTextHeight(int length)
{
    switch (length) {
    case 9: return 2000;
    case 10: return 1800;
    case 11: return 1600;
    default: return length >= 12 ? 1400 : 2200;
    }
}

CTextStyle WordStyle(int length, COLORREF colour)
{
    CTextStyle style;
    style.m_sFont = "EXPO";
    style.m_nHeight = WordTextHeight(length);
    style.m_Colour = colour;
    style.m_nOpacity = 255;
    style.m_nShadowDx = style.m_nShadowDy = 2;
    style.m_ShadowColour = 0x101010;
    style.m_nShadowOpacity = 230;
    style.m_nSpacingAdj = 700;
    return style;
}

// Shared by drawing and measuring, so that MeasureMessage gives the box of the text as it is
// really drawn.
CTextStyle MessageStyle()
{
    CTextStyle style;
    style.m_sFont = "TAHOMA";
    style.m_nHeight = 900;
    style.m_Colour = 0xFFFFFF;
    style.m_nOpacity = 255;
    style.m_nShadowDx = style.m_nShadowDy = 1;
    style.m_ShadowColour = 0;
    style.m_nShadowOpacity = 200;
    style.m_dwFlags = ZTF_FONT_HEIGHTS | ZTF_CLIP;
    style.m_nSpacingAdj = 60;
    return style;
}

std::string Thousands(int value)
{
    char text[32];
    FormatThousands(text, sizeof text, value);
    return text;
}

DWORD TimeAfter(DWORD delay)
{
    const DWORD time = g_nGameTime + delay;
    return time ? time : 1;  // 0 means no time set
}

// The test for 0 is needed because an unset time would otherwise be compared with the clock like a
// real one.
bool HasCome(DWORD time) { return time != 0 && IsTimeReached(time); }

// Both fade logics call this on each run. Only the first run sets the cover up, with the strip
// frame of the game mode, and starts the fade; the change of state keeps later runs from starting
// it again.
CSprite* FadeSprite(CLogicObject* pObject, DWORD duration)
{
    auto* sprite = static_cast<CSprite*>(pObject);
    CLogic& logic = *sprite->m_pLogic;
    if (logic.m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(sprite);
        sprite->SetImageSetByName("GAME_WORDAREA_ERASE_MESSAGE", g_nGameMode);
        BeginFade(logic, g_nGameTime, g_nGameTime + duration);
        logic.m_nState = LOGIC_STATE_SHOWN;
    }
    return sprite;
}

}  // namespace

// Frame 0 stays the empty box and frame 1 is the work copy. Copying afresh each time removes the
// previous word's letters, and Erase can still paint frame 0. An empty word leaves just the empty
// box.
void CWordArea::DrawWordBox() const
{
    CImage* empty = FindFrame("GAME_WORDAREA_ERASE", 0);
    CImage* work = FindFrame("GAME_WORDAREA_ERASE", 1);
    if (!empty || !work || !work->CopyFrom(*empty))
        return;
    char word[kMaxLetters + 1];
    GetWord(word);
    const int length = static_cast<int>(std::strlen(word));
    if (length > 0) {
        // The found list is tested first, since a found word is in the dictionary too and would
        // otherwise look playable. COLORREF keeps red in its low byte, so 0x0000FF is red for a
        // word already submitted; white marks one that can be played.
        const COLORREF colour = g_FoundWords.IsWord(word)  ? 0x0000FF
                                : g_Dictionary.IsWord(word) ? 0xFFFFFF
                                                            : 0xD5BBD9;
        DrawSurfaceText(work->GetSurface(), word, RECT{7, 9, 333, 48}, WordStyle(length, colour));
    }
    DrawOnScreen(work, m_nX, m_nY);
}

// Paints the empty strip over the old text, drops the cover of any running fade, then writes the
// new text on top. A message still waiting for its show time leaves the strip blank.
void CWordArea::DrawMessageStrip() const
{
    DrawOnScreen(FindFrame("GAME_WORDAREA_ERASE_MESSAGE", g_nGameMode), m_nX, m_nY + kStripDy);
    RemoveSpritesById(kMessageSprite, false);
    if (m_szMessage[0] && m_nShowTime == 0)
        DrawScreenText(m_szMessage, GetMessageRect(), MessageStyle());
}

RECT CWordArea::GetMessageRect() const
{
    return RECT{m_nX - kMessageHalfWidth, m_nY + kMessageTop, m_nX + kMessageHalfWidth, m_nY + kMessageBottom};
}

RECT CWordArea::MeasureMessage(const char* text) const
{
    RECT box{};
    return MeasureText(text, GetMessageRect(), MessageStyle(), box) ? box : RECT{};
}

// The cover's logic is run once right away, which gives it its picture and starts the fade without
// waiting for the next round of sprite logic.
void CWordArea::StartMessageFade(const char* logicName) const
{
    CSpriteMgr* sprites = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    CSprite* cover = sprites ? sprites->CreateSpriteByLogicName(kMessageSprite, m_nX, m_nY + kStripDy, kMessageDepth,
                                                                logicName, SPRITE_NO_COLLIDE)
                             : nullptr;
    RunSpriteLogic(cover);
}

void CWordArea::Draw()
{
    DrawWordBox();
    DrawMessageStrip();
    m_bRedraw = false;
}

void CWordArea::Erase()
{
    CImage* empty = FindFrame("GAME_WORDAREA_ERASE", 0);
    DrawOnScreen(empty, m_nX, m_nY);
    ClearMessage();
}

void CWordArea::ShowMessage(const char* key, DWORD showDelay, DWORD hideDelay, DWORD fadeIn, DWORD fadeOut)
{
    char text[kMessageSize];
    GetText(key, text, kMessageSize, "");
    ShowMessageText(text, showDelay, hideDelay, fadeIn, fadeOut);
}

// Both delays count from now: at time 20000, delays of 1000 and 6000 show the text at 21000 and
// begin to hide it at 26000. No show delay draws it at once; no hide delay sets no end, so another
// message may replace it at any time.
void CWordArea::ShowMessageText(const char* text, DWORD showDelay, DWORD hideDelay, DWORD fadeIn, DWORD fadeOut)
{
    if (m_nHideTime != 0 && m_szMessage[0])
        return;  // a timed message holds the strip until it ends
    std::memset(m_szMessage, 0, sizeof m_szMessage);
    // One byte of the zeroed buffer is never written, so a text that is too long is cut but still
    // ends in a null.
    if (text)
        std::memcpy(m_szMessage, text, strnlen(text, kMessageSize - 1));
    m_nFadeIn = fadeIn;
    m_nFadeOut = fadeOut;
    m_nShowTime = showDelay ? TimeAfter(showDelay) : 0;
    m_nHideTime = hideDelay ? TimeAfter(hideDelay) : 0;
    m_bFadingOut = false;
    if (m_nShowTime == 0) {
        DrawMessageStrip();
        if (m_nFadeIn)
            StartMessageFade("WordAreaMessageFadeInLogic");
    }
}

// Also resets the times and flags, which frees the strip for the next message. Before the area is
// initialized nothing is drawn.
void CWordArea::ClearMessage()
{
    std::memset(m_szMessage, 0, sizeof m_szMessage);
    m_nFadeIn = m_nFadeOut = m_nShowTime = m_nHideTime = 0;
    m_bHideAtNextWord = m_bHideAtNextLetter = m_bFadingOut = false;
    if (m_bInitialized)
        DrawMessageStrip();
}

// Only the text is kept, not the key, so the key is looked up again and the texts compared.
// Another message on the strip is left alone.
void CWordArea::WithdrawMessage(const char* key)
{
    char text[kMessageSize];
    GetText(key, text, kMessageSize, "");
    if (text[0] && std::strcmp(text, m_szMessage) == 0)
        ClearMessage();
}

bool CWordArea::IsMessageShowing() const { return m_szMessage[0] && m_nShowTime == 0; }

void CWordArea::UpdateMessage()
{
    if (HasCome(m_nShowTime)) {
        // Zeroed before drawing, because DrawMessageStrip writes the text only when no show time
        // is pending.
        m_nShowTime = 0;
        DrawMessageStrip();
        if (m_nFadeIn)
            StartMessageFade("WordAreaMessageFadeInLogic");
    }
    // A message must have been shown before it can be hidden, and m_bFadingOut keeps a new cover
    // from being started on every update while the fade runs.
    if (HasCome(m_nHideTime) && m_nShowTime == 0 && !m_bFadingOut) {
        if (m_nFadeOut) {
            m_bFadingOut = true;
            StartMessageFade("WordAreaMessageFadeOutLogic");
        } else {
            ClearMessage();
        }
    }
}

// Uses the same product as AcceptWord, so the player sees the points the word will really score:
// 400 with a multiplier of 2 reads 400 x 2 = 800 points in the fallback format. A word that is
// neither found nor valid gives an empty text, which clears an untimed value.
void CWordArea::ShowWordValue()
{
    char word[kMaxLetters + 1];
    GetWord(word);
    std::string text;
    if (g_FoundWords.IsWord(word)) {
        text = GetText("ZUF_MSG_ALREADY_SUBMITTED", "already submitted");
    } else if (g_Dictionary.IsWord(word)) {
        const int base = GetLengthScore(word), multiplier = GetMultiplier();
        if (multiplier > 1)
            text = FormatText(GetText("ZUF_MSG_WORD_POINTS_WITH_MULTIPLIER").c_str(), "sis", "%s x %i = %s points",
                              Thousands(base).c_str(), multiplier, Thousands(base * multiplier).c_str());
        else
            text = FormatText(GetText("ZUF_MSG_WORD_POINTS").c_str(), "s", "%s points", Thousands(base).c_str());
    }
    // An unchanged text is not shown again, which saves a needless repaint of the strip.
    if (text != m_szMessage)
        ShowMessageText(text.c_str(), 0, 0, 0, 0);
}

// The text already lies on the strip when this starts; the cover over it fades away and is then
// removed.
void WordAreaMessageFadeInLogic(CLogicObject* pObject)
{
    CSprite* cover = FadeSprite(pObject, g_WordArea.GetFadeInTime());
    if (RunFade(cover, false))
        RemoveSprite(cover);
}

void WordAreaMessageFadeOutLogic(CLogicObject* pObject)
{
    CSprite* cover = FadeSprite(pObject, g_WordArea.GetFadeOutTime());
    if (RunFade(cover, true)) {
        RemoveSprite(cover);
        // The cover hides the old text by now. Clearing the message repaints the strip empty and
        // ends the hold of the timed message, without which later ones would be refused.
        g_WordArea.ClearMessage();
    }
}
