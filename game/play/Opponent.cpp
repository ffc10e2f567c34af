// The racing opponents: replaying a recorded game on the player's level
// clock, earning pieces of their own small pictures, and drawing their boxes.
#include "game/play/Opponent.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/play/PlayGlobals.h"
#include "game/play/RaceStandings.h"
#include "game/play/SoundCues.h"
#include "game/shell/Options.h"
#include "game/shell/PlayerText.h"
#include "game/shell/ScreenText.h"
#include "game/shell/SpriteLayer.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/LogFile.h"
#include "libs/text/TextLayout.h"

// Races three recorded games against the player, with the player's clock as the one time base. An
// Init call loads each recording and places its box; StartRound then resets the racer's counters
// and loads a picture for the round. On each Update a racer takes the recorded words that have
// come due, adds their pieces to a waiting count and hands them to its picture one at a time,
// until the picture is full and Finish reports the racer to the standings. The manager passes
// calls on to its racers and counts rounds from 1, while the racers count from 0.
COpponentMgr g_OpponentMgr;

namespace {

constexpr int kBoxX = 704;
// Boxes stand one below the other: racers 0, 1 and 2 get the y positions 96, 296 and 496.
constexpr int kBoxTop = 96;
constexpr int kBoxStep = 200;
// Time between two pieces while the player still plays; also the most that one update may take off
// the piece timer.
constexpr DWORD kPieceMs = 1000;
constexpr DWORD kPieceMsPlayerDone = 500;
constexpr DWORD kFadeDelayMs = 250;
constexpr DWORD kFadeMs = 750;
// Ends the loop of CompletePicture even if the percentage never reaches 100.
constexpr int kCompleteTries = 999;
constexpr int kTilePitch = 17;
// A racer uncovers its own small picture: its pieces show the picture, as
// the player's do on the large one.
constexpr int kOwnPieces = PIECE_PLAYER;
// A COLORREF holds red in its low byte, so these are orange, green and red, in the order of the
// racers.
const COLORREF kOpponentColours[COpponentMgr::kOpponents] = {0x00B0FF, 0x1BC101, 0x0C42F0};

bool IsOpponentIndex(int index)
{
    return index >= 0 && index < COpponentMgr::kOpponents;
}

// A frame of a set centred on (x, y) in the back and the work buffer, so
// that it survives the next restore of the background.
void DrawFrameOnScreen(const char* set, int frame, int x, int y)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    CSpriteLayer layer;
    if (!display || !display->GetBack() || !display->GetWork() || !layer.Init(&g_EngineCore, true, false, false))
        return;
    for (CDisplayBuffer* buffer : {static_cast<CDisplayBuffer*>(display->GetBack()),
                                   static_cast<CDisplayBuffer*>(display->GetWork())}) {
        layer.SetTarget(buffer->GetSurface());
        layer.DrawFrameCentered(x, y, set, frame);
    }
}

CTextStyle BoxTextStyle(int height, COLORREF colour, int lineSpacing, DWORD flags)
{
    CTextStyle style;
    style.m_sFont = "TAHOMA";
    style.m_nHeight = height;
    style.m_Colour = colour;
    style.m_nOpacity = 255;
    style.m_nShadowDx = style.m_nShadowDy = 1;
    style.m_ShadowColour = 0;
    style.m_nShadowOpacity = 100;
    style.m_nLineSpacing = lineSpacing;
    style.m_dwFlags = flags;
    style.m_nSpacingAdj = 80;
    return style;
}

}  // namespace

// Releases first, so a refused index leaves the racer empty instead of with its old recording. The
// index must be 0 to 2, as it also decides the box position, the text colour and the frames that
// Draw uses.
bool COpponent::InitView(int index)
{
    Release();
    if (!IsOpponentIndex(index))
        return false;
    m_nIndex = index;
    m_nX = kBoxX;
    m_nY = kBoxTop + kBoxStep * index;
    return m_View.Init(m_nX, m_nY + 1, index + 2);
}

bool COpponent::InitFromResource(int index, const char* recordingName)
{
    // The order matters: InitView releases the recording too, so one loaded before it would be
    // lost.
    return InitView(index) && m_Record.LoadFromResource(recordingName);
}

bool COpponent::Init(int index, const BYTE* data, size_t size)
{
    LogPrintf("COpponent::Init() - nOppIndex=%i, nDataSize=%i\n", index, static_cast<int>(size));
    if (!IsOpponentIndex(index)) {
        LogPrintf("COpponent::Init() - Invalid OppIndex! (%i)\n", index);
        return false;
    }
    if (!InitView(index)) {
        LogPrintf("COpponent::Init() - Unable to init the puzzle view!\n");
        return false;
    }
    if (!m_Record.InitFromMemory(data, size)) {
        LogPrintf("COpponent::Init() - Unable to init the record game!\n");
        return false;
    }
    LogPrintf("COpponent::Init() - Success\n");
    return true;
}

// Here round counts from 0. The last clock value is reset with the counters because the level
// clock starts again with the round; against an old, higher value the first update would count no
// time.
bool COpponent::StartRound(int round)
{
    m_nRound = round;
    m_nNextEntry = 0;
    m_nPiecesWaiting = 0;
    m_nPieceTimer = 0;
    m_nLastClock = 0;
    m_szLastWord[0] = '\0';
    m_bFinished = false;
    m_bRedraw = true;
    const CRecordRound* recorded = m_Record.GetRound(round);
    bool loaded = false;
    if (recorded) {
        // Opponents always show database pictures.
        const bool showCustom = g_bShowCustom;
        // The flag is global, so its value is kept and put back after the load, whether or not
        // that succeeded.
        g_bShowCustom = false;
        loaded = m_View.LoadPicture(recorded->m_nColumns, recorded->m_nRows);
        g_bShowCustom = showCustom;
    }
    if (!loaded) {
        // No picture of the round before may stand in: this racer races blind.
        m_View.Release();
        LogPrintf("COpponent::StartRound() - Racer %i has no %s for round %i; it races without a picture\n",
                  m_nIndex + 1, recorded ? "picture" : "recorded round", round + 1);
    }
    return loaded;
}

// The order of the steps counts: due words are taken first, then the end of the round is tested,
// then a piece may be given. A racer that gets its last piece in this call is therefore found
// finished only at the next one.
void COpponent::Update(DWORD playerClock)
{
    if (!m_Record.IsInitialized()) {
        m_bFinished = true;
        return;
    }
    const CRecordRound* round = m_Record.GetRound(m_nRound);
    const bool playerDone = g_PuzzleView.GetPercent(PIECE_PLAYER) >= 100;
    if (!m_bFinished && round)
        TakeEntriesUpTo(*round, playerClock);
    if (!m_bFinished && IsRoundRun(round, playerClock, playerDone))
        Finish(round);

    // A clock that went back counts as no time; the unsigned difference would otherwise be huge.
    const DWORD elapsed = playerClock >= m_nLastClock ? playerClock - m_nLastClock : 0;
    m_nLastClock = playerClock;
    // One update takes off at most 1000 ms, and the timer stops at 0 without keeping the surplus.
    // With 300 ms left, a gap of 5000 ms still leads to one piece, not five.
    m_nPieceTimer = std::max(m_nPieceTimer - static_cast<int>(std::min<DWORD>(elapsed, kPieceMs)), 0);
    if (!m_bFinished && m_nPieceTimer <= 0) {
        // Once the player is done, a piece comes every 500 ms even with none waiting, so the
        // racer's picture still fills up. The waiting count is held at 0 for that case.
        if (m_nPiecesWaiting > 0 || playerDone) {
            m_View.GivePiece(kOwnPieces);
            m_nPiecesWaiting = std::max(m_nPiecesWaiting - 1, 0);
            m_nPieceTimer = static_cast<int>(playerDone ? kPieceMsPlayerDone : kPieceMs);
        }
    }
    // Runs for finished racers too, as the fade that Finish asks for starts only later.
    m_View.Update();
    if (m_bRedraw)
        Draw();
}

bool COpponent::IsRoundRun(const CRecordRound* round, DWORD clock, bool playerDone) const
{
    // With a picture only the pieces count. The recorded round time is not looked at, so a racer
    // can finish later than its recording did.
    if (m_View.IsReady())
        return m_View.GetPercent(kOwnPieces) >= 100;
    // Without a picture: when the recorded player finished, or with the player
    // at the latest, so that no round waits for ever.
    return playerDone || (round && clock >= round->m_nTime);
}

// m_nNextEntry lives on between calls, so an entry is taken once. The loop stops at the first
// entry still in the future, which needs entries stored in order of time: with times 2000, 5000
// and 9000 and a clock of 6000, two are taken and the third waits.
void COpponent::TakeEntriesUpTo(const CRecordRound& round, DWORD clock)
{
    // The count comes from the recording, so it is held to the array's size before it serves as a
    // bound.
    const int entries = std::clamp(round.m_nEntries, 0, CRecordRound::kMaxEntries);
    for (; m_nNextEntry < entries && round.m_Entries[m_nNextEntry].m_nTime <= clock; ++m_nNextEntry) {
        const CRecordEntry& entry = round.m_Entries[m_nNextEntry];
        // Empty entries at a round's start carry nothing.
        if (entry.m_szWord[0] == '\0' && entry.m_nPieces == 0)
            continue;
        std::memset(m_szLastWord, 0, sizeof m_szLastWord);
        // Copies at most 8 characters: the buffer has 9 bytes, and the cleared last one ends the
        // string even when the entry's own field has no terminator.
        std::memcpy(m_szLastWord, entry.m_szWord, strnlen(entry.m_szWord, sizeof m_szLastWord - 1));
        // One entry adds at most 255 pieces. When several fall due together their pieces add up,
        // while only the last word is kept for display.
        m_nPiecesWaiting += static_cast<int>(std::min<uint32_t>(entry.m_nPieces, 255));
        m_bRedraw = true;
    }
}

// Runs at most once a round, since Update tests m_bFinished first and StartRound clears it. The
// standings get the recorded round time, not the current clock, or kNoTime when the round is not
// recorded.
void COpponent::Finish(const CRecordRound* round)
{
    PlayRacerCompletedSound(m_nIndex + 1);
    if (m_View.IsReady())
        m_View.StartFade(g_nGameTime + kFadeDelayMs, kFadeMs);
    m_bFinished = true;
    g_RaceStandings.AddFinisher(g_nLevel, m_nIndex + 1, round ? round->m_nTime : CRaceStandings::kNoTime);
    m_szLastWord[0] = '\0';
    m_bRedraw = true;
}

void COpponent::Draw()
{
    m_bRedraw = false;
    // Each racer has two frames of its own in the set: 1 and 2 for racer 0, 3 and 4 for racer 1, 5
    // and 6 for racer 2. They are drawn before the name, letters and word, which they would
    // otherwise cover.
    DrawFrameOnScreen("GAME_LAYOUTS_RACING_ERASE", 2 * m_nIndex + 1, m_nX, m_nY - 77);
    DrawFrameOnScreen("GAME_LAYOUTS_RACING_ERASE", 2 * m_nIndex + 2, m_nX, m_nY + 81);
    const COLORREF colour = kOpponentColours[IsOpponentIndex(m_nIndex) ? m_nIndex : 0];
    // One line in the name strip: a name too long for it ends in "...".
    const RECT strip{m_nX - 80, m_nY - 92, m_nX + 80, m_nY - 58};
    const CTextStyle nameStyle = BoxTextStyle(900, colour, 12, ZTF_FONT_HEIGHTS | ZTF_NO_WRAP);
    DrawScreenText(FitTextInRect(PlayerTextToDraw(m_Record.GetPlayerName()), "", strip, nameStyle).c_str(), strip,
                   nameStyle);
    if (const CRecordRound* round = m_Record.GetRound(m_nRound)) {
        int x = m_nX - 57;
        // The character code is also the frame number. Any other character draws nothing but still
        // takes up its 17 pixels, so the letters after it keep their places.
        for (const char* letter = round->m_szLetters; *letter; ++letter, x += kTilePitch)
            if (*letter >= 'A' && *letter <= 'Z')
                DrawFrameOnScreen("GAME_LETTERTILES_RACING", *letter, x, m_nY + 75);
    }
    if (m_szLastWord[0]) {
        const std::string quoted = "\"" + PlayerTextToDraw(m_szLastWord) + "\"";
        DrawScreenText(quoted.c_str(), RECT{m_nX - 80, m_nY + 83, m_nX + 80, m_nY + 98},
                       BoxTextStyle(750, 0xFFFFFF, 0, 0));
    }
}

// Gives pieces without regard to the timer, until the picture is full or a piece is refused. It
// does not finish the racer itself; the next Update finds the full picture and does that.
void COpponent::CompletePicture()
{
    for (int i = 0; i < kCompleteTries && m_View.GetPercent(kOwnPieces) < 100; ++i)
        if (!m_View.GivePiece(kOwnPieces))
            break;
}

void COpponent::Release()
{
    m_View.Release();
    m_Record.Reset();
    m_nRound = m_nNextEntry = m_nPiecesWaiting = m_nPieceTimer = 0;
    m_nLastClock = 0;
    m_bRedraw = m_bFinished = false;
    m_szLastWord[0] = '\0';
}

bool COpponent::Restore()
{
    return m_View.Restore();
}

// All or nothing: when one recording fails, those already loaded are released too.
bool COpponentMgr::InitLocal(const char* name0, const char* name1, const char* name2)
{
    Release();
    const char* names[kOpponents] = {name0, name1, name2};
    for (int i = 0; i < kOpponents; ++i)
        if (!m_Opponents[i].InitFromResource(i, names[i])) {
            LogPrintf("COpponentMgr::InitLocal() - Can't load the recording %s!\n", names[i] ? names[i] : "(none)");
            Release();
            return false;
        }
    m_bInitialized = true;
    return true;
}

// The three blocks are checked before the first is parsed: none may be null or larger than 64000
// bytes. These early returns need no cleanup, because Release has already run.
bool COpponentMgr::Init(const BYTE* data0, size_t size0, const BYTE* data1, size_t size1, const BYTE* data2,
                        size_t size2)
{
    Release();
    LogPrintf("COpponentMgr::Init() - Size0=%i, Size1=%i, Size2=%i\n", static_cast<int>(size0),
              static_cast<int>(size1), static_cast<int>(size2));
    const BYTE* data[kOpponents] = {data0, data1, data2};
    const size_t sizes[kOpponents] = {size0, size1, size2};
    for (int i = 0; i < kOpponents; ++i) {
        if (!data[i]) {
            LogPrintf("COpponentMgr::Init() - pOppData%i is NULL!\n", i);
            return false;
        }
        if (sizes[i] > kMaxDataSize) {
            LogPrintf("COpponentMgr::Init() - Opponent %i's data is too large!\n", i);
            return false;
        }
    }
    for (int i = 0; i < kOpponents; ++i)
        if (!m_Opponents[i].Init(i, data[i], sizes[i])) {
            Release();
            return false;
        }
    m_bInitialized = true;
    LogPrintf("COpponentMgr::Init() - Success\n");
    return true;
}

bool COpponentMgr::StartRound(int round)
{
    bool ok = m_bInitialized;
    // The call stands before "&& ok", so a racer is started even when one before it failed.
    for (COpponent& opponent : m_Opponents)
        ok = opponent.StartRound(round - 1) && ok;
    return ok;
}

void COpponentMgr::Update(DWORD playerClock)
{
    for (COpponent& opponent : m_Opponents)
        if (opponent.IsInitialized())
            opponent.Update(playerClock);
}

// Draws each racer with a recording whether or not its redraw flag is set, unlike the drawing done
// from Update.
void COpponentMgr::Draw()
{
    for (COpponent& opponent : m_Opponents)
        if (opponent.IsInitialized())
            opponent.Draw();
}

// Racers without a recording count as finished, so this is also true before an Init and after
// Release.
bool COpponentMgr::AllFinished() const
{
    return std::all_of(std::begin(m_Opponents), std::end(m_Opponents),
                       [](const COpponent& opponent) { return opponent.IsFinished(); });
}

void COpponentMgr::CoverAll(DWORD delay)
{
    for (COpponent& opponent : m_Opponents)
        opponent.GetView().CoverAll(delay);
}

void COpponentMgr::Restore()
{
    for (COpponent& opponent : m_Opponents)
        opponent.Restore();
}

int COpponentMgr::GetBestPercent() const
{
    int best = 0;
    for (const COpponent& opponent : m_Opponents)
        best = std::max(best, opponent.GetView().GetPercent(PIECE_COVERED));
    return best;
}

void COpponentMgr::CompletePictures()
{
    for (COpponent& opponent : m_Opponents)
        opponent.CompletePicture();
}

void COpponentMgr::Release()
{
    for (COpponent& opponent : m_Opponents)
        opponent.Release();
    m_bInitialized = false;
}
