// The score-name box: name entry, cheater notice, posting and failure.
#include "game/screens/ScoreNameState.h"

#include <cstdio>
#include <string>
#include <utility>

#include "game/play/PlayGlobals.h"
#include "game/play/RecordGame.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/CheckBoxBox.h"
#include "game/screens/HighScoreEntry.h"
#include "game/screens/NoCommState.h"
#include "game/screens/PostGameScore.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/KeptGame.h"
#include "game/shell/Options.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "game/shell/TextBox.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/graphics/Image.h"
#include "libs/core/EngineCore.h"
#include "libs/core/StringMatch.h"
#include "libs/core/SystemTime.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Messages.h"

namespace {
constexpr int kNameEntryFrame = 5;
constexpr int kCheaterFrame = 1;
constexpr const char* kWorkingSet = "GAME_WORKING";
constexpr const char* kCancelButtonSet = "GAME_BUTTONS_CANCEL";
constexpr int kWorkingFrameExtra = 6;
constexpr int kCancelFromBottom = 30;
// The name field: 30 letters and the caret in the field's 32 characters.
constexpr size_t kNameFieldCapacity = kMaxScoreNameLetters + 1;
constexpr RECT kNameFieldRect{36, 163, 415, 188};
// The reason a name is refused, between the box's words and the field.
constexpr RECT kRefusalRect{30, 141, 420, 159};
constexpr int kRefusalSize = 13;
// The framework's buttons all take this control id; the name entry has only OK.
constexpr uint32_t kOkButtonId = 1;

// A kept picture game as the tables take it: a duel's score counts as a main game's.
SFinishedGame DescribeGame(const SKeptGame& kept)
{
    SFinishedGame game;
    game.m_nMode = GM_MAIN;
    game.m_nLevel = kept.m_nLevel;
    game.m_nScore = kept.m_nScore;
    game.m_fAverageWordLength = kept.m_fAverageWordLength;
    game.m_sGameGuid = kept.m_sGameGuid;
    game.m_sInstallGuid = kept.m_sInstallGuid;
    game.m_nProgramStart = kept.m_nProgramStart;
    game.m_nGameStart = kept.m_nGameStart;
    game.m_nGameEnd = kept.m_nGameEnd;
    return game;
}

// A box that opens at a start, with no game-over panel before it, says
// which game it names.
std::string DescribeEarlierScore(int score)
{
    char points[32];
    FormatThousands(points, sizeof points, score);
    return FormatText(GetText("ZUF_SCORE_NAME_EARLIER_GAME").c_str(), "s", "Your last game scored %s points.", points);
}

// The race that just ended, as the play screen knows it.
SFinishedGame DescribeRace()
{
    SFinishedGame game = DescribeGame(DescribeEndedGame());
    game.m_nMode = GM_RACING;
    game.m_nPlaced = g_nRacePlace;
    game.m_pRecordedGame = g_RecordGame.SaveToMemory(&game.m_nRecordedGameSize);
    return game;
}
}  // namespace

void InitScoreNameField(CBoxTextField& field, const char* sDefaultName, DWORD nNow)
{
    field.Init(kNameFieldCapacity, kNameFieldCapacity, kNameFieldRect, false);
    field.LimitLetters(kMaxScoreNameLetters);
    field.Offer(sDefaultName, kMaxScoreNameLetters);
    field.ShowCaret(nNow);
}

CScoreNameState::CScoreNameState(char* sDefaultName, std::function<void()> keepScores)
    : m_sDefaultName(sDefaultName),
      m_KeepScores(std::move(keepScores)),
      m_Posting(&g_aHighScoreTables[SCORE_TABLE_LOCAL], &g_aHighScoreTables[SCORE_TABLE_DAILY],
                &g_aHighScoreTables[SCORE_TABLE_ALLTIME], &g_RacingScoreTable)
{
}

bool CScoreNameState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    m_bWorking = m_bFailed = m_bCloseAtOnce = m_bCheater = false;
    g_LastPostedGame.Clear();
    g_aHighScoreTables[SCORE_TABLE_DAILY].Clear();
    g_aHighScoreTables[SCORE_TABLE_ALLTIME].Clear();
    g_RacingScoreTable.Clear();
    m_Spinner.Reset();
    g_BoxParams.m_szHeader[0] = g_BoxParams.m_szBody[0] = '\0';
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;

    m_bWorking = true;
    CGameState* covered = GetCoveredState();
    if (covered && covered->GetId() == STATE_PLAY) {
        if (g_nGameMode == GM_RACING && !g_bCheated)
            PostGameScore("", DescribeRace());
        m_bCheater = g_bCheated;
    }
    // The name is asked for the picture game that scored, kept since its
    // end: the one just over, or one that a kill or a crash left unnamed.
    // A game of no points is not kept: the boards are posted and fetched as
    // from the title.
    if (m_bCheater || g_KeptGame.IsKept())
        m_bWorking = false;
    m_bEarlierGame = !m_bWorking && !(covered && covered->GetId() == STATE_PLAY);
    if (m_bWorking && g_bDisableWorldRecords) {
        m_bCloseAtOnce = true;
        return CGameState::Init(id, p1, p2, p3);
    }
    if (m_bWorking) {
        SetFrame(kWorkingSet, 1);
        if (!InitBox(id, p1, p2, p3))
            return false;
        BeginPostScores();
        return true;
    }
    if (m_bCheater) {
        SetFrame(kFrameSet, kCheaterFrame);
        g_BoxParams.m_bUseHeader = false;
        g_BoxParams.m_nTitleSize = 20;
        std::snprintf(g_BoxParams.m_szHeader, sizeof g_BoxParams.m_szHeader, "%s",
                      UpperCopy(GetText("NO_HIGH_SCORE_CHEATER_TITLE", "").substr(0, 253)).c_str());
        std::snprintf(g_BoxParams.m_szBody, sizeof g_BoxParams.m_szBody, "%s",
                      GetText("NO_HIGH_SCORE_CHEATER_BODY", "").substr(0, 1022).c_str());
    } else {
        SetFrame(kFrameSet, kNameEntryFrame);
        InitScoreNameField(m_Field, m_sDefaultName, g_nGameTime);
    }
    return InitBox(id, p1, p2, p3);
}

void CScoreNameState::Term()
{
    // A race whose posting failed keeps its body for the next racing get;
    // a sent one was already let go by the racing table.
    TermBox();
    if (m_KeepScores)
        m_KeepScores();
}

bool CScoreNameState::BeginPostScores()
{
    if (g_bDisableWorldRecords)
        return false;
    m_Posting.Begin(GetTimeMs());
    return true;
}

void CScoreNameState::CancelPostScores()
{
    if (m_Posting.IsRunning())
        m_Posting.Cancel();
}

void CScoreNameState::UpdatePostScores()
{
    if (g_bDisableWorldRecords || !m_Posting.IsRunning())
        return;
    const EPostingResult result = m_Posting.Update(GetTimeMs());
    if (result == POSTING_RUNNING)
        return;
    m_bWorking = false;
    if (result == POSTING_FAILED) {
        ShowPostFailed();
        return;
    }
    MergeLastPostedGame(g_LastPostedGame, g_aHighScoreTables[SCORE_TABLE_DAILY],
                        g_aHighScoreTables[SCORE_TABLE_ALLTIME]);
}

void CScoreNameState::ShowPostFailed()
{
    m_bWorking = false;
    m_bFailed = true;
    // The box tells what was lost: a score entered just now is kept at home;
    // from the title, after a game of no points or a race, only the boards
    // could not be fetched.
    ShowFrame(kFrameSet, g_LastPostedGame.m_pEntry ? kNoServerScoreKeptFrame : kNoServerFrame);
}

bool CScoreNameState::Update()
{
    if (m_bCloseAtOnce) {
        g_StateMgr.PopState();
        return true;
    }
    UpdateControls();
    if (m_bWorking) {
        UpdatePostScores();
        if (!m_bFailed)
            m_Spinner.Draw(m_Layer, GetTimeMs());
        if (!m_bWorking && !m_bFailed) {
            DrawControls(true);
            g_StateMgr.PopState();
            return true;
        }
    }
    if (IsNameEntry() && m_Field.Blink(g_nGameTime))
        DrawName();
    Present();
    return true;
}

void CScoreNameState::DrawName()
{
    const int left = m_nFrameLeft, top = m_nFrameTop, right = m_nFrameLeft + m_nFrameWidth;
    // The layer draws on the box picture while a fade is prepared, else on the screen.
    CDirSurf* target = m_Layer.GetTarget();
    if (!target)
        return;
    if (m_bCheater) {
        // Gold on the header's band, as the boxes' pictured headers are lettered.
        m_Layer.DrawTextColored(target, g_BoxParams.m_szHeader, left + 50, top + 28, right - 50, top + 58,
                                g_BoxParams.m_nTitleSize + 4, 1, 1, kTextFace, &g_ZubText, 255, 200, 255, 232, 150);
        m_Layer.DrawText(target, g_BoxParams.m_szBody, left + 30, top + 50, right - 30, top + m_nFrameHeight - 40,
                         g_BoxParams.m_nBodySize, 1, 1, kTextFace, &g_ZubText, 255, 63);
        return;
    }
    m_Field.Draw(m_Layer, left, top);
    if (IsNameEntry())
        DrawRefusal();
}

void CScoreNameState::DrawRefusal()
{
    std::string notice;
    if (IsNameRefused())
        notice = GetNameRefusedText();
    else if (m_bEarlierGame)
        notice = DescribeEarlierScore(g_KeptGame.Get().m_nScore);
    DrawFrameNotice(kRefusalRect, notice, kRefusalSize);
}

bool CScoreNameState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    if (!m_bWorking && !m_bFailed)
        DrawName();
    return DrawControls(redraw);
}

bool CScoreNameState::CreateControls()
{
    for (int& slot : g_BoxParams.m_nButton)
        slot = 0;
    g_BoxParams.m_nButton[0] = GetBoxButtonIndex(m_bWorking ? CMD_BOX_CANCEL : CMD_BOX_OK);
    if (m_bWorking) {
        m_Controls.Clear();
        m_Controls.Init(g_hMainWnd, nullptr);
        auto* cancel = new CMessageBoxButton();
        const int y = m_nFrameTop + m_nFrameHeight + kWorkingFrameExtra - kCancelFromBottom;
        if (!cancel->InitByName(1, m_nFrameLeft + m_nFrameWidth / 2, y, CMD_BOX_CANCEL, &g_EngineCore,
                                kCancelButtonSet, 0, GUI_CAN_HOVER) ||
            !m_Controls.AddControl(cancel, true))
            delete cancel;
        m_bControlsMade = true;
        return true;
    }
    CMessageBoxState::CreateControls();
    if (m_bFailed)
        AddPlacedCheckBox(m_Controls, m_nFrameLeft, m_nFrameTop, kNoServerCheck);
    EnableOkForName();
    return true;
}

bool CScoreNameState::IsNameRefused() const
{
    const std::string name = m_Field.GetText();
    return IsNameEntry() && !name.empty() && !IsAcceptedName(name.c_str());
}

// An empty name waits for typing; a refused one would be dropped by the
// table without a word, and remembered for every later game.
bool CScoreNameState::CanConfirm() const
{
    return !IsNameEntry() || IsAcceptedName(m_Field.GetText().c_str());
}

void CScoreNameState::OnNameChanged()
{
    EnableOkForName();
    DrawName();
}

void CScoreNameState::EnableOkForName()
{
    if (!IsNameEntry())
        return;
    if (CanConfirm())
        m_Controls.EnableControl(kOkButtonId);
    else
        m_Controls.DisableControl(kOkButtonId);
}

void CScoreNameState::ConfirmName()
{
    if (m_bCheater)
        return;
    m_Field.RemoveCaret(g_nGameTime);
    const std::string name = m_Field.GetText();
    PostGameScore(name.c_str(), DescribeGame(g_KeptGame.Get()));
    g_KeptGame.Forget();
    std::snprintf(m_sDefaultName, kMaxScoreNameLetters + 1, "%s", name.c_str());
    if (m_KeepScores)
        m_KeepScores();
}

void CScoreNameState::SwitchToWorking()
{
    m_bWorking = true;
    BeginPostScores();
    SetFrame(kWorkingSet, 1);
    DrawName();
    SaveBoxForCrossFade();
    m_bControlsMade = false;
    Fade(false);
    RestartBoxPicture();
    DrawBox(true);
}

bool CScoreNameState::OnCommand(int, int commandId, LPARAM)
{
    if (m_bCloseAtOnce)
        return false;
    switch (commandId) {
    case CMD_BOX_OK:
        // A second press already queued (Enter twice, or Enter and a click)
        // finds the game stored and the posting under way.
        if (m_bWorking || !CanConfirm())
            return true;
        if (!m_bFailed)
            ConfirmName();
        if (m_bFailed || g_bDisableWorldRecords)
            CloseWith(CMD_BOX_OK, CMD_SCORE_BOX_CLOSED, CMD_BOX_OK);
        else
            SwitchToWorking();
        return true;
    case CMD_BOX_CANCEL:
        if (m_bWorking) {
            CancelPostScores();
            ShowPostFailed();
        } else {
            CloseWith(CMD_BOX_OK, CMD_SCORE_BOX_CLOSED, CMD_BOX_OK);
        }
        return true;
    case CMD_ALWAYS_CONNECTED_OFF:
    case CMD_ALWAYS_CONNECTED_ON:
        g_bDisableWorldRecords = commandId == CMD_ALWAYS_CONNECTED_ON;
        return true;
    case CMD_PASTE:
        if (IsNameEntry() && m_Field.Paste(kMaxScoreNameLetters)) {
            m_Field.ShowCaret(g_nGameTime);
            OnNameChanged();
        }
        return true;
    default:
        return false;
    }
}

bool CScoreNameState::OnChar(WPARAM charCode, LPARAM)
{
    if (IsNameEntry() && m_Field.OnChar(static_cast<unsigned>(charCode)))
        OnNameChanged();
    return true;
}

bool CScoreNameState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (m_bCloseAtOnce)
        return false;
    if (virtualKey == VK_RETURN && !m_bWorking)
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_BOX_OK, g_BoxParams.m_nContext);
    else if (virtualKey == VK_ESCAPE)
        PostMessageA(g_hMainWnd, WM_COMMAND, m_bWorking ? CMD_BOX_CANCEL : CMD_BOX_OK, g_BoxParams.m_nContext);
    return true;
}

bool CScoreNameState::Redraw(bool fullRepaint)
{
    if (m_bCloseAtOnce || !g_EngineCore.IsReady() || !GetWorkSurface())
        return true;
    return CMessageBoxState::Redraw(fullRepaint);
}
