// The three game modes of the play screen: the main mode's completion, the
// word duel's blocker and the racing rounds.
#include "game/play/GameModeMgr.h"

#include <cmath>

#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/Opponent.h"
#include "game/play/PieceGrid.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayFields.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/RaceStandings.h"
#include "game/play/SaveStream.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/play/WordLists.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/PlayerText.h"
#include "game/shell/ScreenPictures.h"
#include "game/shell/ScreenText.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiMgr.h"

// Runs the rules of the current game mode. Init resets the shared state and sets up the mode, then
// Update and Draw branch on m_nMode each frame. The modes read progress as puzzle percentages from
// g_PuzzleView, and at the end of a level they post PLAYSTEP_ROUND_OVER and leave the change of
// step to the play screen. The duel also drives the blocker's meter, at a speed made of the
// level's speed, the gap between the two sides and a slowly changing catch-up.
CGameModeMgr g_GameModeMgr;

namespace {
constexpr DWORD kBlockerTickMs = 17;
constexpr int kBlockerPointsPerTick = 25;
constexpr DWORD kCatchUpPeriodMs = 10000;
constexpr DWORD kCatchUpLevelClockLimit = 120000;
constexpr float kCatchUpStep = 0.0005f;
constexpr float kCatchUpFirst = 0.001f;
constexpr float kCatchUpMax = 0.025f;
// Turns a shown meter frame back into a value in PinBlockerMeter.
constexpr int kMeterFrames = 43;
constexpr int kRacingFinalRound = 5;
// A saved duel speed or catch-up beyond this is not one the game makes.
constexpr float kMaxSavedSpeed = 1.0f;

void PlaceImage(int x, int y, const char* set, int frame)
{
    if (CObjectMgr* objects = GetObjectMgr(g_EngineCore))
        objects->CreateImageObject(x, y, set, frame, false);
}

void InitLevelField(int x, int y, int eraseX, int eraseY)
{
    g_LevelDisplay.Reset();
    g_LevelDisplay.Init("GAME_NUMBERS_SCORELEVEL", x, y, 3, NDF_CENTRED);
    g_LevelDisplay.SetEraseImage(eraseX, eraseY, "GAME_ERASE_LEVEL", 1);
}

// The level field where the mode's side panel has it.
void InitLevelFieldOf(int mode)
{
    switch (mode) {
    case GM_MAIN: InitLevelField(114, 330, 112, 329); break;
    case GM_WORDDUEL: InitLevelField(114, 330, 114, 329); break;
    case GM_RACING: InitLevelField(113, 230, 113, 229); break;
    default: break;
    }
}

void ShowFields()
{
    g_LevelDisplay.SetValue(g_nLevel, false);
    g_TurnsDisplay.SetValue(g_nTurns, false);
}

// Asked every frame while the end holds, so that a request a box swallowed
// comes again; the play screen ends the level once.
void PostLevelComplete()
{
    PostPlayCommand(CMD_PLAY_STEP, PLAYSTEP_ROUND_OVER);
}

// The finite test refuses NaN and infinity from a damaged save; both ends of the range, 0 and 1,
// are accepted.
bool IsSavedSpeed(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= kMaxSavedSpeed;
}
}  // namespace

// The side in the lead decides: a leading player draws the speed towards two thirds of levelSpeed,
// a leading blocker towards 7.5 times it. With 0.03 the far ends are 0.02 and 0.225. On a tie, 0
// to 0 included, the result is kBaseDuelSpeed and not levelSpeed.
float CGameModeMgr::GetBlockerSpeed(float levelSpeed, int player, int blocker)
{
    if (player > 0 && player > blocker)
        return static_cast<float>(InterpolateFloat(0, 100, levelSpeed, levelSpeed * 0.6666667f, player));
    if (blocker > 0 && blocker > player)
        return static_cast<float>(InterpolateFloat(0, 100, levelSpeed, levelSpeed * 7.5f, blocker));
    return kBaseDuelSpeed;
}

void CGameModeMgr::PinBlockerMeter(CMeter& meter)
{
    // Works back from the frame on screen, so the meter stops where the player sees it: frame 20
    // with a maximum of 1000 gives 465. The value is held below the maximum, so a pinned meter is
    // never full.
    int value = static_cast<int>(meter.GetShownFrame() * (1.0f / kMeterFrames) * meter.GetMax());
    if (value > meter.GetMax() - 1)
        value = meter.GetMax() - 1;
    meter.SetValue(value);
    meter.SetSpeed(0.0f);
    meter.SetTargetFrame(meter.GetShownFrame());
    meter.SetDropTime(0);
}

// The common state is reset before the mode's own setup, which may overwrite it, as InitDuel does
// with the speed. An unknown mode becomes GM_NONE, for which Update and Draw do nothing.
bool CGameModeMgr::Init(int mode)
{
    m_fDuelSpeed = kBaseDuelSpeed;
    m_fCatchUp = 0.0f;
    m_nFreezeUntil = 0;
    m_bDone = false;
    m_nMode = mode;
    g_LevelDisplay.Reset();
    g_TurnsDisplay.Reset();
    switch (mode) {
    case GM_MAIN: return InitMain();
    case GM_WORDDUEL: return InitDuel();
    case GM_RACING: return InitRacing();
    default: m_nMode = GM_NONE; return false;
    }
}

bool CGameModeMgr::InitMain()
{
    SetOffensiveWordsAccepted(false);
    g_nTurns = g_LevelParams.m_nTurns;
    InitLevelFieldOf(GM_MAIN);
    return true;
}

bool CGameModeMgr::InitDuel()
{
    SetOffensiveWordsAccepted(true);
    InitLevelFieldOf(GM_WORDDUEL);
    m_fDuelSpeed = g_LevelParams.m_fDuelSpeed;
    g_BlockerMeter.Init(733, 205, 1000, CMeter::kBlockerMeter, m_fDuelSpeed);
    // Both meters show once the duel pane is up.
    g_BlockerMeter.SetHidden(true);
    g_PieceMeter.SetHidden(true);
    return true;
}

bool CGameModeMgr::InitRacing()
{
    SetOffensiveWordsAccepted(true);
    InitLevelFieldOf(GM_RACING);
    return g_OpponentMgr.StartRound(g_nLevel);
}

// Builds the level field again from m_nMode without touching the rest of the mode, so a level in
// progress keeps its state.
void CGameModeMgr::RestoreLevelField()
{
    InitLevelFieldOf(m_nMode);
    g_LevelDisplay.SetValue(g_nLevel, false);
}

void CGameModeMgr::Update()
{
    switch (m_nMode) {
    case GM_MAIN: UpdateMain(); break;
    case GM_WORDDUEL: UpdateDuel(); break;
    case GM_RACING: UpdateRacing(); break;
    default: break;
    }
}

void CGameModeMgr::UpdateMain()
{
    // The word list is updated in every play step, not just during play, so it keeps moving after
    // the level has ended.
    g_WordListPanel.Update();
    if (g_nPlayStep != PLAYSTEP_PLAYING)
        return;
    ShowFields();
    if (g_PuzzleView.IsReady() && g_PuzzleView.GetPercent(PIECE_PLAYER) >= 100) {
        m_bDone = true;
        int words = g_WordListPanel.HasGroups() ? g_WordListPanel.CountWords() : 0;
        int found = g_WordListPanel.HasGroups() ? g_WordListPanel.CountFound() : 0;
        // A full puzzle is not enough while listed words are still to be found. Without groups
        // both counts are 0 and the level ends at once.
        if (found >= words)
            PostLevelComplete();
    }
}

void CGameModeMgr::UpdateDuel()
{
    if (g_nPlayStep != PLAYSTEP_PLAYING)
        return;
    ShowFields();
    // The unsigned difference stays right when the clock wraps round.
    if (g_nGameTime - m_nLastBlockerTick >= kBlockerTickMs)
        StepBlocker();
    g_BlockerMeter.Update();
    if (!g_PuzzleView.IsReady())
        return;
    // Both sides are tested: if both are full in the same frame, the duel counts as lost although
    // m_bDone is set too.
    if (g_PuzzleView.GetPercent(PIECE_OPPONENT) >= 100) {
        g_bDuelLost = true;
        PostLevelComplete();
    }
    if (g_PuzzleView.GetPercent(PIECE_PLAYER) >= 100) {
        m_bDone = true;
        PostLevelComplete();
    }
}

void CGameModeMgr::StepBlocker()
{
    int player = g_PuzzleView.GetPercent(PIECE_PLAYER);
    int blocker = g_PuzzleView.GetPercent(PIECE_OPPONENT);
    float speed = GetBlockerSpeed(m_fDuelSpeed, player, blocker);
    // Runs before the catch-up is added, so a change made in this tick counts at once, and before
    // the freeze test, so the catch-up countdown goes on during a freeze.
    AdjustDuelSpeed(player, blocker, g_nFrameTime, g_WordArea.GetLevelClock());
    speed += m_fCatchUp;
    if (IsBlockerFrozen()) {
        // The last tick stays put, so the pin holds every frame of the freeze.
        PinBlockerMeter(g_BlockerMeter);
        return;
    }
    m_nFreezeUntil = 0;
    m_nLastBlockerTick = g_nGameTime;
    // The blocker gains nothing until the player has added a letter.
    if (g_WordArea.GetLettersAdded() > 0) {
        g_BlockerMeter.AddPoints(kBlockerPointsPerTick);
        g_BlockerMeter.SetSpeed(speed);
    }
}

bool CGameModeMgr::IsBlockerFrozen() const
{
    // An end time of 0 means no freeze, so it is tested apart from the clock.
    return m_nFreezeUntil != 0 && g_nGameTime < m_nFreezeUntil;
}

void CGameModeMgr::AdjustDuelSpeed()
{
    AdjustDuelSpeed(g_PuzzleView.GetPercent(PIECE_PLAYER), g_PuzzleView.GetPercent(PIECE_OPPONENT), g_nFrameTime,
                    g_WordArea.GetLevelClock());
}

void CGameModeMgr::AdjustDuelSpeed(int player, int blocker, DWORD frameTime, DWORD levelClock)
{
    // Once the level clock passes two minutes the catch-up keeps its last value.
    if (levelClock > kCatchUpLevelClockLimit)
        return;
    if (m_nCatchUpCountdown == 0)
        m_nCatchUpCountdown = kCatchUpPeriodMs;
    // The catch-up moves at most one step per period of 10000 ms. The countdown reaches 0 when
    // what is left fits into this frame's time, and 0 starts a new period at the next call.
    if (m_nCatchUpCountdown > frameTime) {
        m_nCatchUpCountdown -= frameTime;
        return;
    }
    m_nCatchUpCountdown = 0;
    if (player <= blocker) {
        // Steps of 0.0005 do not add up exactly in floats: what is left of the
        // last step is taken too, so the catch-up does come back to 0.
        if (m_fCatchUp >= kCatchUpStep / 2)
            m_fCatchUp = m_fCatchUp - kCatchUpStep < kCatchUpStep / 2 ? 0.0f : m_fCatchUp - kCatchUpStep;
    } else if (player - blocker >= 25 && player < 90) {
        // Needs a lead of 25 or more with the player below 90: 60 to 35 counts, 60 to 36 does not.
        // The first step goes from 0 to 0.001, the next to 0.0015, up to 0.025. With a smaller
        // lead, or from 90 on, the value stays as it is.
        m_fCatchUp = m_fCatchUp == 0.0f ? kCatchUpFirst : m_fCatchUp + kCatchUpStep;
        if (m_fCatchUp > kCatchUpMax)
            m_fCatchUp = kCatchUpMax;
    }
}

void CGameModeMgr::UpdateRacing()
{
    if (g_nPlayStep != PLAYSTEP_PLAYING)
        return;
    g_LevelDisplay.SetValue(g_nLevel, false);
    // The player takes his place before the racers of this frame: one who
    // finishes with him (a racer without a picture) comes after him.
    bool complete = g_PuzzleView.GetPercent(PIECE_PLAYER) >= 100;
    // m_bDone lets the player finish only once, although his puzzle stays full while the other
    // racers go on.
    if (!m_bDone && complete)
        FinishRacingRound();
    g_OpponentMgr.Update(g_WordArea.GetLevelClock());
    // The round lasts until the opponents have finished too, even when the player is long done.
    if (complete && g_OpponentMgr.AllFinished()) {
        m_bDone = true;
        PostLevelComplete();
    }
}

// Takes the player out of the round while the others race on: his letters are cleared, his place
// and time are recorded as racer 0, and the word controls are disabled. The place is recorded
// before the play state is checked, so it counts without one.
void CGameModeMgr::FinishRacingRound()
{
    PlayRacerCompletedSound(0);
    m_bDone = true;
    g_PuzzleView.StartFade(g_nGameTime + 500, 750);
    g_WordArea.Clear(true);
    g_RaceStandings.AddFinisher(g_nLevel, 0, g_WordArea.GetLevelClock());
    g_PieceMeter.Empty();
    if (!g_pPlayState)
        return;
    if (CZubGuiMgr* controls = g_pPlayState->GetControlList())
        for (DWORD id : {CONTROL_CLEAR, CONTROL_BACKSPACE, CONTROL_LAST_WORD, CONTROL_SHUFFLE})
            controls->DisableControl(id);
}

void CGameModeMgr::Draw()
{
    switch (m_nMode) {
    case GM_MAIN:
        PlaceImage(113, 321, "GAME_LAYOUTS_TAV", 5);
        if (g_WordListPanel.HasGroups())
            g_WordListPanel.Draw(true);
        else
            PlaceImage(658, 300, "GAME_LAYOUTS_TAV", 4);
        break;
    case GM_WORDDUEL:
        PlaceImage(113, 321, "GAME_LAYOUTS_TAV", 5);
        // A covered word list has given way to the duel pane, which the meter sits on.
        if (g_WordListPanel.IsHidden())
            PlaceImage(658, 300, "GAME_LAYOUTS_DUEL", 1);
        else
            g_WordListPanel.Draw(true);
        g_BlockerMeter.Redraw();
        break;
    case GM_RACING:
        DrawRacing();
        break;
    default:
        return;
    }
    // The fields come after the pictures of the mode, which would otherwise cover them.
    g_LevelDisplay.Draw();
    g_TurnsDisplay.Draw();
}

void CGameModeMgr::DrawRacing()
{
    // The word tray around the racing row, dealt 25 px left of the word box.
    PlaceImage(kRacingTrayX, kRacingTrayY, "GAME_LAYOUTS_RACING", 9);
    PlaceImage(113, 221, "GAME_LAYOUTS_RACING", 4);
    PlaceImage(658, 300, "GAME_LAYOUTS_RACING", 1);
    PlaceImage(100, 97, "GAME_LAYOUTS_RACING", 7);
    PlaceImage(112, 322, "GAME_LAYOUTS_RACING", 8);
    // Placed images wait for the next shown frame; the racers' panels are
    // drawn straight onto the screen over them, so they land first.
    DrawQueuedObjects();
    g_OpponentMgr.Draw();
    // The last round gets one more picture, placed after the opponents are drawn.
    if (g_nLevel >= kRacingFinalRound)
        PlaceImage(111, 164, "GAME_LAYOUTS_RACING", 5);
    CTextStyle style;
    style.m_sFont = "TAHOMA";
    style.m_nHeight = 900;
    style.m_Colour = 0xFD9246;
    style.m_nShadowDx = style.m_nShadowDy = 1;
    style.m_nShadowOpacity = 100;
    style.m_dwFlags = 0x400;
    style.m_nSpacingAdj = 70;
    DrawScreenText(PlayerTextToDraw(g_szRacingName).c_str(), RECT{240, 3, 550, 17}, style);
}

// The order and types must match Load exactly. The freeze is stored as a point on the game clock,
// not as time left, so it holds only if g_nGameTime is restored with it.
bool CGameModeMgr::Save(CSaveWriter& out) const
{
    out.PutInt(m_nMode);
    out.PutFloat(m_fDuelSpeed);
    out.PutFloat(m_fCatchUp);
    out.Put32(m_nFreezeUntil);
    out.PutFlag(m_bDone);
    return out.Ok();
}

bool CGameModeMgr::Load(CSaveReader& in)
{
    // Everything is read into locals and checked before any member changes, so a refused save
    // leaves the manager as it was.
    int mode = in.GetInt();
    float speed = in.GetFloat();
    float catchUp = in.GetFloat();
    DWORD freezeUntil = in.Get32();
    bool done = in.GetFlag();
    if (!in.Ok())
        return false;
    if (mode < GM_MAIN || mode > GM_RACING || !IsSavedSpeed(speed) || !IsSavedSpeed(catchUp)) {
        // Marks the reader as failed as well, so that values which were read whole but make no
        // sense stop the load like a short read.
        in.Fail();
        return false;
    }
    m_nMode = mode;
    m_fDuelSpeed = speed;
    m_fCatchUp = catchUp;
    m_nFreezeUntil = freezeUntil;
    m_bDone = done;
    return true;
}
