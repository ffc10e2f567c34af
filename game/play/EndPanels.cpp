// The level-end and game-over panels and their texts.
#include "game/play/EndPanels.h"

#include <algorithm>
#include <string>

#include "game/play/LogicSteps.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/RaceStandings.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/PlayerText.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/ScreenText.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/core/ShuffleBag.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/TextLayout.h"

namespace {
// Runs the two end panels as chains of sprite logics. The panel pieces slide in, and when piece 1
// lands it creates the header sprite. That sprite draws or picks its frame, shows it and creates
// the next text sprite, until the last one sets the play state's click step and creates the
// prompt. The sprites keep no state outside their own logic: m_nState is the step, m_nWait the
// pause and m_anParams the numbers of a piece. Setting a sprite to LOGIC_STATE_LEAVE takes it out
// of its chain at any step and fades it away.
constexpr DWORD kLeaveMs = 450;
constexpr DWORD kSlideMs = 500;
constexpr DWORD kTextFadeMs = 500;
// The panels' places are given 28 px right of where they rest: in every mode,
// the duel too, they sit this far left, inside the frame the side panel and
// the right pane leave them.
constexpr int kPanelShift = 28;
// The game-over panel's figures follow its banner and reason line closely,
// their first line at the top of their well.
constexpr int kGameOverBodyY = 462, kGameOverFiguresTop = 16;
// Alpha counts towards transparency here: FollowWithShadow takes a larger value for a fainter
// sprite.
constexpr int kShadowLevel = 148;
constexpr int kRacingFinalRound = 5;
// IsPerfectLevel compares for equality, so a bonus of 19999 gets an ordinary headline.
constexpr int kMaxBonus = 20000;
constexpr int kStandingsTop = 16;
constexpr DWORD kTextColour = 0xFFFFFFF;

// Slots of a piece's m_anParams. PARAM_PIECE is the piece number counted from 1 and must be set by
// whoever creates the piece, since it is only read here. The other two are filled when the piece
// starts.
enum { PARAM_PIECE = 0, PARAM_SHADOW = 1, PARAM_START = 2 };
// The text parts' own states after their first wait.
enum { PART_SHOW = 1, PART_AFTER = 2, PART_DONE = 3 };

struct CPieceRoute {
    int startX, startY, endX, endY;
};
// Indexed by piece number minus 1. The start places are used as they stand, while kPanelShift is
// taken off endX: piece 1 starts at x -150 and rests at 293 - 28 = 265.
const CPieceRoute kLevelEndRoutes[] = {
    {-150, -150, 293, 378}, {950, -150, 486, 366}, {-150, 750, 302, 504}, {950, 750, 495, 493}};
const CPieceRoute kGameOverRoutes[] = {{-150, 435, 300, 435}, {950, 435, 485, 435}};

CImageSetMgr* ImageSets()
{
    return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
}

// A missing manager or set gives null, which BlankFrame passes on so that the draw functions
// return false.
CImage* FindFrame(const char* set, int frame)
{
    CImageSetMgr* sets = ImageSets();
    CImageSet* found = sets ? sets->FindSet(set) : nullptr;
    return found ? found->GetImage(frame) : nullptr;
}

// The depth is relative to the creator: shadows go in at -1 and text parts and prompts at +1, so a
// chain of parts rises one step with each link. The result may be null.
CSprite* CreatePart(CLogicObject* creator, unsigned id, int x, int y, int depthStep, const char* logic)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    if (!sprites)
        return nullptr;
    return sprites->CreateSpriteByLogicName(id, x, y, creator->m_nDepth + depthStep, logic, 0);
}

CTextStyle PanelStyle(const char* face, int size, DWORD flags)
{
    CTextStyle style;
    style.m_sFont = face;
    style.m_nHeight = size;
    style.m_Colour = kTextColour;
    style.m_nShadowDx = style.m_nShadowDy = 2;
    style.m_nShadowOpacity = 200;
    style.m_dwFlags = flags;
    style.m_nSpacingAdj = 75;
    return style;
}

// The frame overwritten with its blank copy, ready for its text; null when
// either is missing.
CImage* BlankFrame(const char* set, const char* dummySet, int frame)
{
    // Both frames are looked up before anything is copied, so a missing blank leaves the visible
    // frame as it was.
    CImage* target = FindFrame(set, frame);
    CImage* blank = FindFrame(dummySet, frame);
    // The copy wipes the text of the previous drawing. Without it a second level's figures, or a
    // redraw, would land on top of the old ones.
    if (!target || !blank || !target->CopyFrom(*blank))
        return nullptr;
    return target;
}

// A null image gives false without reaching GetSurface.
bool DrawInto(CImage* image, const std::string& text, RECT rect, const CTextStyle& style)
{
    return image && DrawSurfaceText(image->GetSurface(), text.c_str(), rect, style);
}

// The rectangle of a centred text in its frame, as far in from both sides:
// the frame is centred on its panel, and so is the text.
RECT CentredIn(const CImage* image, int inset, int top, int bottom)
{
    // With an inset of 14, a frame 300 px wide gives a text rectangle from 14 to 286.
    return RECT{inset, top, image->GetWidth() - inset, bottom};
}

std::string Text(const std::string& key)
{
    return GetText(key.c_str(), key.c_str());
}

std::string FormatInt(const std::string& key, int value)
{
    std::string format = Text(key);
    return FormatText(format.c_str(), "i", "%i", value);
}

std::string FormatString(const std::string& key, const std::string& value)
{
    std::string format = Text(key);
    return FormatText(format.c_str(), "s", "%s", value.c_str());
}

std::string Thousands(int value)
{
    char text[32];
    FormatThousands(text, sizeof text, value);
    return text;
}

// Lays the text out without a surface and reads the width from the rectangle that DrawText
// adjusts. The face and size must stay those of DrawColumns, or the split is worked out for other
// letters than the ones drawn. A failure gives 0, which the column functions turn into their
// rightmost split, 200.
int MeasureWidth(const std::string& text, int left, int right)
{
    RECT rect{left, 0, right, 600};
    CTextStyle style = PanelStyle("TAHOMA", 1000, ZTF_MEASURE);
    if (!g_ZubText.DrawText(nullptr, text.c_str(), rect, style))
        return 0;
    return rect.right - rect.left;
}

// Racing names, as typed in the code page and drawn as the renderer takes
// them: the racers at the four places, with an empty name for an empty place.
std::string RacerNamesOfRound(int round)
{
    std::string names;
    for (int place = 0; place < CRaceStandings::kRacers; ++place) {
        int racer = g_RaceStandings.GetRacerAt(round, place);
        // The line break goes in front of every place but the first, and an empty place still gets
        // its line, so the names stay level with the lines of PlaceNames.
        if (place)
            names += "\n";
        names += racer >= 0 ? PlayerTextToDraw(g_RaceStandings.GetRacerName(racer)) : std::string();
    }
    return names;
}

// Takes the final order as the standings hold it, so g_RaceStandings.Sort must have run;
// GameOverHeaderLogic does that before the body is drawn.
std::string FinalRacerNames()
{
    std::string names;
    for (int place = 0; place < CRaceStandings::kRacers; ++place)
        names += (place ? "\n" : "") + PlayerTextToDraw(g_RaceStandings.GetOrderedRacerName(place));
    return names;
}

std::string PlaceNames()
{
    std::string names;
    for (int place = 0; place < CRaceStandings::kRacers; ++place)
        names += CRaceStandings::GetPlaceName(place) + ":\n";
    // Drops the line break after the last place, so that this column has as many lines as the
    // racers' names beside it.
    names.pop_back();
    return names;
}

// Names right-aligned up to the split, values left-aligned after it.
bool DrawColumns(CImage* image, const std::string& names, const std::string& values, int top, int bottom, int split,
                 bool racing)
{
    CTextStyle nameStyle = PanelStyle("TAHOMA", 1000, 0x408);
    CTextStyle valueStyle = PanelStyle("TAHOMA", 1000, 0x404);
    if (racing)
        nameStyle.m_nLineSpacing = valueStyle.m_nLineSpacing = 28;
    // Racing keeps 5 px on both sides of the split; the figures keep 10 px on the right only. A
    // split of 280 without racing gives names from 16 to 280 and values from 290 to 390.
    int nameRight = racing ? split - 5 : split;
    int valueLeft = racing ? split + 5 : split + 10;
    // The first result is kept aside and tested after the second call, so the values are still
    // drawn when the names fail.
    bool ok = DrawInto(image, names, RECT{16, top, nameRight, bottom}, nameStyle);
    return DrawInto(image, values, RECT{valueLeft, top, 390, bottom}, valueStyle) && ok;
}

int LevelTargetWords()
{
    return CPlayState::CountTargetWords();
}

// The perfect bonus of the main mode: the headline praises only the level
// that earned it, so that the two never disagree.
bool IsPerfectLevel()
{
    return g_nGameMode == GM_MAIN && g_WordArea.GetLevelBonus() == kMaxBonus;
}
}  // namespace

int PlaceLevelEndColumns(int namesWidth)
{
    // Half of the room the names leave is put before them, then held within 85 to 200. A width of
    // 100 gives (325 - 100) / 2 + 75 = 187; a width of 60 gives 207 and is cut to 200; from 305 on
    // the result stays at 85.
    return std::clamp((325 - namesWidth) / 2 + 75, 85, 200);
}

int PlaceGameOverColumns(int namesWidth)
{
    // The same sum with this panel's numbers: a width of 100 gives (305 - 100) / 2 + 95 = 197.
    // Widths up to 95 end at 200, and wide names stop at 85.
    return std::clamp((305 - namesWidth) / 2 + 95, 85, 200);
}

std::string ChooseLevelEndHeadline(int* size)
{
    static CShuffleBag congratulations;
    // The bag is static and is filled only when empty, so its draws carry on from one level to the
    // next.
    if (congratulations.GetCount() == 0)
        congratulations.Init(1, 8);
    *size = 1600;
    if (g_nGameMode == GM_RACING)
        return FormatInt("ZUS_EOL_ROUNDCOMPLETED", g_nLevel);
    // The mode is not tested here, so g_bDuelLost must be false whenever a level of another mode
    // ends. DrawLevelEndBonus relies on the same.
    if (g_bDuelLost) {
        *size = 1400;
        return Text("ZUS_EOL_BONUSTLOSTHEADER");
    }
    if (IsPerfectLevel())
        return Text("ZUS_EOL_MAX_CONGRATS");
    return Text("ZUS_EOL_CONGRATS_" + std::to_string(congratulations.Draw(1, true)));
}

bool DrawLevelEndHeader()
{
    CImage* image = BlankFrame("GAME_ENDLEVEL", "GAME_ENDLEVEL_DUMMY", 5);
    if (!image)
        return false;
    int size = 0;
    // The headline is fetched in a statement of its own because the call also sets size, which
    // PanelStyle needs on the next line.
    const std::string text = ChooseLevelEndHeadline(&size);
    return DrawInto(image, text, CentredIn(image, 14, 21, 53), PanelStyle("EXPO", size, 0x400));
}

bool DrawLevelEndBody()
{
    CImage* image = BlankFrame("GAME_ENDLEVEL", "GAME_ENDLEVEL_DUMMY", 6);
    if (!image)
        return false;
    if (g_nGameMode == GM_RACING) {
        std::string racers = RacerNamesOfRound(g_nLevel);
        // The split depends on the widest racer name, so it is measured anew for the names of this
        // round.
        int split = PlaceLevelEndColumns(MeasureWidth(racers, 90, 390));
        return DrawColumns(image, PlaceNames(), racers, 15, 116, split, true);
    }
    std::string names, values;
    if (g_nGameMode == GM_WORDDUEL) {
        // The empty line between entries must match the one in values below, since the two columns
        // are drawn separately and line up only by their line breaks.
        names = Text("ZUS_EOL_NUMBEROFWORDS") + "\n\n" + Text("ZUS_EOL_AVERAGEWORDLENGTH") + "\n\n" +
                Text(g_bDuelLost ? "ZUS_EOL_BONUSLOSTTIME" : "ZUS_EOL_COMPLETIONTIME");
        char time[32];
        FormatTime(time, sizeof time, g_WordArea.GetLevelClock());
        char average[32];
        // Two decimals always show: an average of 4.567 reads 4.57 and one of 5 reads 5.00.
        std::snprintf(average, sizeof average, "%.2f", g_fLevelAvgWordLength);
        values = std::to_string(g_nLevelWords) + "\n\n" + average + "\n\n" + time;
    } else {
        names = Text("ZUS_EOL_TOTAL_WORDS") + "\n\n" + Text("ZUS_EOL_WORDS_FOUND") + "\n\n" +
                Text("ZUS_EOL_NUM_HINT_LETTERS");
        values = std::to_string(LevelTargetWords()) + "\n\n" + std::to_string(CPlayState::CountFoundTargetWords()) +
                 "\n\n" + std::to_string(g_nLevelHintLetters);
    }
    return DrawColumns(image, names, values, 15, 116, 280, false);
}

bool DrawLevelEndBonus()
{
    CImage* image = BlankFrame("GAME_ENDLEVEL", "GAME_ENDLEVEL_DUMMY", 7);
    if (!image)
        return false;
    const RECT single = CentredIn(image, 7, 10, 44);
    CTextStyle centred = PanelStyle("TAHOMA", 1000, 0);
    if (g_nGameMode == GM_RACING) {
        // Rounds 1 to 4 take the texts ending in _SO_FAR, and round 5 takes the plain keys, so
        // each of the three racing texts needs both keys.
        std::string suffix = g_nLevel < kRacingFinalRound ? "_SO_FAR" : "";
        // Racer 0 is the player, the number under which CGameModeMgr::FinishRacingRound enters
        // him.
        int wins = g_RaceStandings.CountWins(0);
        std::string text;
        // Without a win the best place is named instead. A negative best place is raised to 0 so
        // that GetPlaceName never gets a negative index.
        if (wins == 0)
            text = FormatString("ZUS_EOL_BEST_FINISH" + suffix,
                                CRaceStandings::GetPlaceName(std::max(0, g_RaceStandings.GetBestPlace(0))));
        else if (wins == 1)
            text = Text("ZUS_EOL_ONE_WIN" + suffix);
        else
            text = FormatInt("ZUS_EOL_X_WINS" + suffix, wins);
        return DrawInto(image, text, single, centred);
    }
    if (g_bDuelLost)
        return DrawInto(image, Text("ZUS_EOL_NOBONUSPOINTS"), single, centred);
    int bonus = g_WordArea.GetLevelBonus();
    // Uses the same test as the headline, so the bonus line and the headline call a level perfect
    // together.
    const char* name = IsPerfectLevel() ? "ZUS_EOL_MAXPBONUSAWARDED" : "ZUS_EOL_BONUSAWARDED";
    bool ok = DrawInto(image, Text(name), RECT{16, 10, 280, 44}, PanelStyle("TAHOMA", 1000, 0x408));
    return DrawInto(image, Thousands(bonus), RECT{290, 10, 390, 44}, PanelStyle("TAHOMA", 1000, 0x404)) && ok;
}

bool DrawGameOverBody()
{
    CImage* image = BlankFrame("GAME_GAMEOVER", "GAME_GAMEOVER_DUMMY", 9);
    if (!image)
        return false;
    // Must come before the general racing case: a race that was left early shows an explanation in
    // place of the standings.
    if (g_nGameMode == GM_RACING && g_bRacingQuitEarly) {
        CTextStyle style = PanelStyle("TAHOMA", 1000, 0);
        style.m_nLineSpacing = 25;
        return DrawInto(image, Text("ZUF_RACING_OVER_EARLY_BODY"), CentredIn(image, 23, 24, 131), style);
    }
    if (g_nGameMode == GM_RACING) {
        std::string racers = FinalRacerNames();
        int split = PlaceGameOverColumns(MeasureWidth(racers, 90, 390));
        // Four lines 28 px apart fill the well: they start higher than the figures do.
        return DrawColumns(image, PlaceNames(), racers, kStandingsTop, 124, split, true);
    }
    std::string names = Text("ZUS_EOL_FINALSCORE") + "\n\n" + Text("ZUS_EOL_TOTALNUMBEROFWORDS") + "\n\n" +
                        Text("ZUS_EOL_AVERAGEWORDLENGTH");
    char average[32];
    std::snprintf(average, sizeof average, "%.2f", g_fGameAvgWordLength);
    std::string values = Thousands(g_nScore) + "\n\n" + Thousands(g_nGameWords) + "\n\n" + average;
    return DrawColumns(image, names, values, kGameOverFiguresTop, 124, 280, false);
}

// Results are ignored, so one missing frame does not keep the others from being redrawn. Only the
// frames are written, not the sprites, so this can run at any stage of the panel.
void RedrawLevelEndTexts()
{
    DrawLevelEndHeader();
    DrawLevelEndBody();
    DrawLevelEndBonus();
}

bool DismissPanelSprite(CLogicObject* pObject)
{
    CLogic& logic = *pObject->m_pLogic;
    // Starting the fade falls through to the fade itself, so the first step already runs in the
    // call that sees LOGIC_STATE_LEAVE. The fade begins only once, because the state moves on to
    // LOGIC_STATE_LEAVING.
    if (logic.m_nState == LOGIC_STATE_LEAVE) {
        BeginFade(logic, g_nGameTime, g_nGameTime + kLeaveMs);
        logic.m_nState = LOGIC_STATE_LEAVING;
    }
    if (logic.m_nState != LOGIC_STATE_LEAVING)
        return false;
    // True is returned even in the call that removes the sprite, so callers must stop there and
    // leave their own states alone.
    if (RunFade(pObject, false))
        RemoveSprite(pObject);
    return true;
}

namespace {
// What sets the two panels apart for RunPanelPiece. routes must hold at least as many entries as
// pieces says, because the piece number is checked against pieces alone. headerLogic names the
// first text logic, created when piece 1 lands.
struct CPanelKind {
    const char* set;
    const char* shadowSet;
    const CPieceRoute* routes;
    int pieces;
    void (*flyInCue)();
    const char* headerLogic;
    bool levelEnd;
};

const CPanelKind kLevelEndPanel{"GAME_ENDLEVEL", "GAME_ENDLEVEL_SHADOWS", kLevelEndRoutes, 4,
                                PlayLevelEndFlyInSound, "LevelEndHeaderLogic", true};
const CPanelKind kGameOverPanel{"GAME_GAMEOVER", "GAME_GAMEOVER_SHADOWS", kGameOverRoutes, 2,
                                PlayGameOverFlyInSound, "GameOverHeaderLogic", false};

// Shadows are remembered by id and looked up anew each time, so no pointer to a removed sprite is
// kept. An id of 0 means there is none.
CSprite* FindSpriteByUniqueId(uintptr_t id)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    return sprites && id ? sprites->FindById(static_cast<uint32_t>(id)) : nullptr;
}

// Keeps the shadow 4 px right and down of its piece, hidden when the piece is hidden and gone when
// the piece is gone. The shadow's own logic is DoNothing, so this call is what moves it.
void FollowWithShadow(CSprite* piece)
{
    CSprite* shadow = FindSpriteByUniqueId(static_cast<uintptr_t>(piece->m_pLogic->m_anParams[PARAM_SHADOW]));
    if (!shadow)
        return;
    if (piece->GetFlags() & SPRITE_DELETE) {
        RemoveSprite(shadow);
        return;
    }
    shadow->x = piece->x + 4;
    shadow->y = piece->y + 4;
    shadow->drawFlags = (shadow->drawFlags & ~DRAW_HIDDEN) | DRAW_TRANSLUCENT | (piece->drawFlags & DRAW_HIDDEN);
    // The shadow is never more solid than kShadowLevel, but it fades out with its piece: a piece
    // at alpha 100 leaves it at 148, a piece at 200 takes it to 200.
    bool pieceFainter = (piece->drawFlags & DRAW_TRANSLUCENT) && piece->alpha > kShadowLevel;
    shadow->alpha = pieceFainter ? piece->alpha : kShadowLevel;
}

void RunPanelPiece(CLogicObject* pObject, const CPanelKind& kind)
{
    CSprite* piece = AsSprite(pObject);
    if (!piece)
        return;
    CLogic& logic = *piece->m_pLogic;
    int number = static_cast<int>(logic.m_anParams[PARAM_PIECE]);
    // Guards the routes lookup below, which uses number - 1 as its index.
    if (number < 1 || number > kind.pieces)
        return;
    if (logic.m_nState == LOGIC_STATE_ENDING) {
        // The shadow went with the piece's last frame; the sprite list may be
        // ending as a whole, so nothing is looked up here.
        if (kind.levelEnd && number == 1 && g_nPlayStep == PLAYSTEP_NEXT_LEVEL)
            PostPlayCommand(CMD_PLAY_PANEL_GONE, 0);
        return;
    }
    // Dismissal runs before the shadow is updated, so the shadow takes over this frame's fade, or
    // the deletion flag, in the same call.
    bool leaving = DismissPanelSprite(pObject);
    FollowWithShadow(piece);
    if (leaving)
        return;
    const CPieceRoute& route = kind.routes[number - 1];
    int endX = route.endX - kPanelShift;
    switch (logic.m_nState) {
    case LOGIC_STATE_NEW: {
        // The missed words are all shown before the panel comes over them.
        if (g_nGameMode == GM_MAIN && g_WordListPanel.IsRevealing())
            break;
        MarkNoCollide(pObject);
        piece->SetImageSetByName(kind.set, number);
        piece->x = route.startX;
        piece->y = route.startY;
        // The slide is timed from the moment the piece is let go, not from its creation, since the
        // wait for the missed words can come between.
        logic.m_anParams[PARAM_START] = g_nGameTime;
        CSprite* shadow = CreatePart(pObject, kPanelShadowSpriteId, route.startX + 4, route.startY + 4, -1, "DoNothing");
        if (shadow) {
            shadow->SetImageSetByName(kind.shadowSet, number);
            logic.m_anParams[PARAM_SHADOW] = shadow->m_nUniqueId;
        }
        // Piece 1 stands for the whole panel in the sounds, the ending call and the header, so
        // that these happen once and not once per piece.
        if (number == 1)
            kind.flyInCue();
        // Asks for the last call with LOGIC_STATE_ENDING, which posts CMD_PLAY_PANEL_GONE above.
        // Without this flag on piece 1 that message would not be requested.
        if (kind.levelEnd && number == 1)
            piece->SetFlags(piece->GetFlags() | SPRITE_ENDING_CALL);
        logic.m_nState = LOGIC_STATE_APPEARING;
        break;
    }
    case LOGIC_STATE_APPEARING: {
        int at = static_cast<int>(g_nGameTime - static_cast<DWORD>(logic.m_anParams[PARAM_START]));
        piece->x = Interpolate(0, kSlideMs, route.startX, endX, at);
        piece->y = Interpolate(0, kSlideMs, route.startY, route.endY, at);
        if (at < static_cast<int>(kSlideMs))
            break;
        // A frame can arrive well after the 500 ms are over, so the resting place is set outright.
        piece->x = endX;
        piece->y = route.endY;
        // Serves as the resting state here: no case handles it, so the piece stands still, and
        // visible, until it is told to leave.
        logic.m_nState = LOGIC_STATE_HIDDEN;
        if (number != 1)
            break;
        // The game-over panel has no sound at this point because its header part plays the hit
        // sound as its cue.
        if (kind.levelEnd)
            PlayLevelEndHitSound();
        CreatePart(pObject, kPanelSpriteId, piece->x, piece->y, 1, kind.headerLogic);
        break;
    }
    default:
        break;
    }
}
}  // namespace

void LevelEndPieceLogic(CLogicObject* pObject)
{
    RunPanelPiece(pObject, kLevelEndPanel);
}

void GameOverPieceLogic(CLogicObject* pObject)
{
    RunPanelPiece(pObject, kGameOverPanel);
}

namespace {
// One text line of a panel: after its wait its text is drawn into its frame,
// which shows (faded in or at once); after a further wait the next part follows.
struct CPanelPart {
    const char* set;
    // A function and not a number, because the game-over frames depend on the mode and on how the
    // race ended, which is looked up when the part shows.
    int (*frame)();
    int y;
    bool gameOver;
    DWORD waitBefore;
    // Null for a part whose frame is shown as it is, without text drawn into it.
    bool (*draw)();
    void (*cue)();
    bool fade;
    // Used only by a part that fades in; one that shows at once goes straight to its next step.
    DWORD waitAfter;
    // Called once, with the part's own sprite: it creates the next part, or ends the chain with
    // the prompt.
    void (*onDone)(CLogicObject*);
};

int TextX(bool gameOver)
{
    return (gameOver ? 398 : 400) - kPanelShift;
}

// The prompt starts hidden with its wait set, and its own logic takes over from there.
void CreatePrompt(CLogicObject* creator, const char* set, int frame, int x, int y, DWORD wait)
{
    CSprite* prompt = CreatePart(creator, kPanelPromptSpriteId, x, y, 1, "AttentionContinueFlashLogic");
    if (!prompt)
        return;
    prompt->SetImageSetByName(set, frame);
    prompt->drawFlags |= DRAW_HIDDEN;
    prompt->m_pLogic->m_nWait = static_cast<int>(wait);
}

// Steps from NEW through PART_SHOW, the fade if there is one, and PART_AFTER to PART_DONE. The
// waits are only written to m_nWait and the next state is set at once, so the pauses depend on the
// logic not being called while m_nWait runs.
void RunPanelPart(CLogicObject* pObject, const CPanelPart& part)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite || DismissPanelSprite(pObject))
        return;
    CLogic& logic = *sprite->m_pLogic;
    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(pObject);
        HideSprite(pObject);
        logic.m_nWait = static_cast<int>(part.waitBefore);
        logic.m_nState = PART_SHOW;
        break;
    case PART_SHOW:
        // The text is drawn into the frame before the sprite takes it, so the old text does not
        // show. A failed draw is ignored and the chain goes on, which matters because its end sets
        // the click step.
        if (part.draw)
            part.draw();
        sprite->SetImageSetByName(part.set, part.frame());
        sprite->x = TextX(part.gameOver);
        sprite->y = part.y;
        if (part.cue)
            part.cue();
        if (part.fade) {
            BeginFade(logic, g_nGameTime, g_nGameTime + kTextFadeMs);
            logic.m_nState = LOGIC_STATE_FADE_IN;
        } else {
            ShowSprite(pObject);
            logic.m_nState = PART_AFTER;
        }
        break;
    case LOGIC_STATE_FADE_IN:
        if (!RunFade(pObject, true))
            break;
        logic.m_nWait = static_cast<int>(part.waitAfter);
        logic.m_nState = PART_AFTER;
        break;
    case PART_AFTER:
        // The state moves on before onDone runs, so the next part is created a single time while
        // this sprite stays on show.
        logic.m_nState = PART_DONE;
        if (part.onDone)
            part.onDone(pObject);
        break;
    default:
        break;
    }
}

int Frame5() { return 5; }
int Frame6() { return 6; }
int Frame7() { return 7; }
int Frame9() { return 9; }
// Frame 3 serves the modes without a race; a race shows 11 when it was left early and 8 when it
// was run to its end.
int GameOverHeaderFrame()
{
    if (g_nGameMode != GM_RACING)
        return 3;
    return g_bRacingQuitEarly ? 11 : 8;
}
int GameOverReasonFrame()
{
    return g_bRacingQuitEarly ? 12 : 10;
}

// The place passed on is provisional, since RunPanelPart sets the part's own place when it shows.
void CreateNext(CLogicObject* creator, const char* logic)
{
    CreatePart(creator, kPanelSpriteId, creator->x, creator->y, 1, logic);
}

// Pays the bonus once its line has faded in, and only then makes the next click lead to the next
// level. The prompt is created even without a play state.
void AwardBonusAndWait(CLogicObject* creator)
{
    if (g_pPlayState) {
        g_pPlayState->PayLevelBonus();
        g_pPlayState->SetClickStep(PLAYSTEP_NEXT_LEVEL);
    }
    const SPanelPlace prompt = GetPromptPlace(false);
    CreatePrompt(creator, "GAME_ENDLEVEL", 8, prompt.x, prompt.y, 250);
}

void ArmGameEnd(CLogicObject* creator)
{
    if (g_pPlayState)
        g_pPlayState->SetClickStep(PLAYSTEP_END);
    const SPanelPlace prompt = GetPromptPlace(true);
    CreatePrompt(creator, "GAME_GAMEOVER", 7, prompt.x, prompt.y, 500);
}

// From the landing of piece 1 the waits and 500 ms fades add up to 1000 ms for this header, 1100
// for the body and 500 for the bonus line. The bonus is thus paid about 2.6 seconds after the
// landing.
const CPanelPart kLevelEndHeader{"GAME_ENDLEVEL", Frame5, 323, false, 500, DrawLevelEndHeader, PlayStatsFadeInSound,
                                 true, 0, [](CLogicObject* o) { CreateNext(o, "LevelEndBodyLogic"); }};
const CPanelPart kLevelEndBody{"GAME_ENDLEVEL", Frame6, 427, false, 300, DrawLevelEndBody, PlayStatsFadeInSound,
                               true, 300, [](CLogicObject* o) { CreateNext(o, "LevelEndBonusLogic"); }};
const CPanelPart kLevelEndBonus{"GAME_ENDLEVEL", Frame7, 532, false, 0, DrawLevelEndBonus, PlayStatsFadeInSound,
                                true, 0, AwardBonusAndWait};
// Shown at once, without a fade, 100 ms after the piece lands. A race then needs 1300 ms each for
// the reason and the body; the other modes skip the reason's share.
const CPanelPart kGameOverHeader{"GAME_GAMEOVER", GameOverHeaderFrame, 352, true, 100, nullptr, PlayGameOverHitSound,
                                 false, 0, [](CLogicObject* o) { CreateNext(o, "GameOverReasonLogic"); }};
const CPanelPart kGameOverReason{"GAME_GAMEOVER", GameOverReasonFrame, 378, true, 500, nullptr, PlayStatsFadeInSound,
                                 true, 300, [](CLogicObject* o) { CreateNext(o, "GameOverBodyLogic"); }};
const CPanelPart kGameOverBody{"GAME_GAMEOVER", Frame9, kGameOverBodyY, true, 500, DrawGameOverBody, PlayStatsFadeInSound,
                               true, 300, ArmGameEnd};
}  // namespace

void LevelEndHeaderLogic(CLogicObject* pObject)
{
    RunPanelPart(pObject, kLevelEndHeader);
}

void LevelEndBodyLogic(CLogicObject* pObject)
{
    RunPanelPart(pObject, kLevelEndBody);
}

void LevelEndBonusLogic(CLogicObject* pObject)
{
    RunPanelPart(pObject, kLevelEndBonus);
}

void GameOverHeaderLogic(CLogicObject* pObject)
{
    // Sorted in the header's first call only, so the standings are in order long before
    // FinalRacerNames reads them for the body.
    if (g_nGameMode == GM_RACING && pObject->m_pLogic && pObject->m_pLogic->m_nState == LOGIC_STATE_NEW)
        g_RaceStandings.Sort();
    RunPanelPart(pObject, kGameOverHeader);
}

void GameOverReasonLogic(CLogicObject* pObject)
{
    // Only a race has a reason line; the other modes go on to the body.
    if (g_nGameMode != GM_RACING) {
        // The hidden sprite does nothing more than pass the chain on, without the reason's waits.
        // PART_DONE keeps it from creating a second body in later calls.
        if (pObject->m_pLogic && pObject->m_pLogic->m_nState == LOGIC_STATE_NEW) {
            MarkNoCollide(pObject);
            HideSprite(pObject);
            pObject->m_pLogic->m_nState = PART_DONE;
            CreateNext(pObject, "GameOverBodyLogic");
        }
        // The hidden sprite still has to answer LOGIC_STATE_LEAVE, or it would stay behind when
        // the panel goes.
        DismissPanelSprite(pObject);
        return;
    }
    RunPanelPart(pObject, kGameOverReason);
}

void GameOverBodyLogic(CLogicObject* pObject)
{
    RunPanelPart(pObject, kGameOverBody);
}

SPanelPlace GetPromptPlace(bool gameOver)
{
    // After the shift the prompt stands at x 489 on the game-over panel and at 493 on the
    // level-end panel.
    return gameOver ? SPanelPlace{517 - kPanelShift, 576} : SPanelPlace{521 - kPanelShift, 571};
}

SPanelPlace GetGameOverBodyPlace()
{
    return {TextX(true), kGameOverBodyY};
}
