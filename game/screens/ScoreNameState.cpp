// The score-name box: name entry, cheater notice, posting and failure.
#include "game/screens/ScoreNameState.h"

#include <cstdio>
#include <string>

#include "game/play/PlayGlobals.h"
#include "game/play/RecordGame.h"
#include "game/play/SoundCues.h"
#include "game/screens/PostGameScore.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "game/shell/TextBox.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"
#include "libs/core/StringMatch.h"
#include "libs/core/SystemTime.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Messages.h"

namespace {
constexpr int kNameEntryFrame = 5;
constexpr int kCheaterFrame = 1;
constexpr int kFailureFrame = 12;
constexpr const char* kWorkingSet = "GAME_WORKING";
constexpr const char* kSpinnerSet = "GAME_WORKING_ANIMATION";
constexpr const char* kCancelButtonSet = "GAME_BUTTONS_CANCEL";
constexpr const char* kCheckBoxSet = "GAME_CHECKBOXES";
constexpr DWORD kCaretBlinkMs = 250;
constexpr uint64_t kSpinnerStepMs = 150;
constexpr int kSpinnerFrames = 5;
constexpr int kSpinnerX = 400, kSpinnerY = 309;
// The failure box's OK sits this much higher than a plain box's.
constexpr int kFailureButtonLift = 48;
constexpr int kWorkingFrameExtra = 6;
constexpr int kCancelFromBottom = 30;
constexpr int kCheckBoxX = 35, kCheckBoxY = 261, kCheckBoxLabelWidth = 200;

// (8, 8, 8) in the surface's pixel format: the name field's well.
DWORD FieldColour(const CDirSurf& surface)
{
    constexpr DWORD kGrey = 8;
    if (surface.GetBpp() == 16) {
        const SChannelFormat& f = GetChannelFormat();
        DWORD colour = 0;
        for (int c = 0; c < 3; ++c)
            if (f.shift[c] >= 0)
                colour |= (kGrey >> f.loss[c]) << f.shift[c];
        return colour;
    }
    return surface.GetBpp() >= 24 ? (kGrey << 16 | kGrey << 8 | kGrey) : 0;
}

// What the play screen knows of the game that just ended.
SFinishedGame DescribeFinishedGame()
{
    SFinishedGame game;
    game.m_nMode = g_nGameMode;
    game.m_nLevel = g_nLevel;
    game.m_nScore = g_nScore;
    game.m_fAverageWordLength = g_fGameAvgWordLength;
    game.m_sGameGuid = g_szGameId;
    game.m_sInstallGuid = g_szAppGuid;
    game.m_nProgramStart = static_cast<uint64_t>(g_nProgramStartTime);
    game.m_nGameStart = static_cast<uint64_t>(g_GameStartTime);
    if (g_nGameMode == GM_RACING) {
        game.m_nPlaced = g_nRacePlace;
        game.m_pRecordedGame = g_RecordGame.SaveToMemory(&game.m_nRecordedGameSize);
    }
    return game;
}
}  // namespace

CScoreNameState::CScoreNameState(char* sDefaultName)
    : m_sDefaultName(sDefaultName),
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
    m_nSpinnerFrame = kSpinnerFrames;
    g_BoxParams.m_szHeader[0] = g_BoxParams.m_szBody[0] = '\0';
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;

    m_bWorking = true;
    CGameState* covered = GetCoveredState();
    if (covered && covered->GetId() == STATE_PLAY) {
        if (g_nGameMode == GM_RACING && !g_bCheated)
            PostGameScore("", DescribeFinishedGame());
        else
            m_bWorking = false;
        m_bCheater = g_bCheated;
    }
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
        m_Field.Reset(m_sDefaultName);
        m_nCaretTime = g_nGameTime;
    }
    return InitBox(id, p1, p2, p3);
}

void CScoreNameState::Term()
{
    TermBox();
    g_RaceResult.m_nLength = 0;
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
    const CHighScoreEntry* row = g_LastPostedGame.m_pEntry;
    MergeNewRow(g_aHighScoreTables[SCORE_TABLE_DAILY], row, g_LastPostedGame.m_Ranks.m_nDaily);
    MergeNewRow(g_aHighScoreTables[SCORE_TABLE_ALLTIME], row, g_LastPostedGame.m_Ranks.m_nAllTime);
}

void CScoreNameState::ShowPostFailed()
{
    m_bWorking = false;
    m_bFailed = true;
    SetFrame(kFrameSet, kFailureFrame);
    m_bControlsMade = false;
    SaveBoxForCrossFade();
    RestartBoxPicture();
    DrawBox(false);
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
            DrawSpinner();
        if (!m_bWorking && !m_bFailed) {
            DrawControls(true);
            g_StateMgr.PopState();
            return true;
        }
    }
    if (IsNameEntry() && g_nGameTime - m_nCaretTime >= kCaretBlinkMs) {
        m_Field.ToggleCaret();
        DrawName(false);
        m_nCaretTime = g_nGameTime;
    }
    Present();
    return true;
}

void CScoreNameState::DrawSpinner()
{
    const uint64_t now = GetTimeMs();
    if (now - m_nSpinnerTime < kSpinnerStepMs)
        return;
    m_nSpinnerTime = now;
    m_nSpinnerFrame = m_nSpinnerFrame % kSpinnerFrames + 1;
    m_Layer.DrawFrameCentered(kSpinnerX, kSpinnerY, kSpinnerSet, m_nSpinnerFrame);
}

void CScoreNameState::DrawName(bool toBoxPicture)
{
    const int left = m_nFrameLeft, top = m_nFrameTop, right = m_nFrameLeft + m_nFrameWidth;
    CDirSurf* target = toBoxPicture ? m_Layer.GetTarget() : GetWorkSurface();
    if (!target)
        return;
    if (m_bCheater) {
        m_Layer.DrawTextColored(target, g_BoxParams.m_szHeader, left + 50, top + 28, right - 50, top + 58,
                                g_BoxParams.m_nTitleSize + 4, 1, 1, "TAHOMA", &g_ZubText, 255, 31, 51, 115, 182);
        m_Layer.DrawText(target, g_BoxParams.m_szBody, left + 30, top + 50, right - 30, top + m_nFrameHeight - 40,
                         g_BoxParams.m_nBodySize, 1, 1, "TAHOMA", &g_ZubText, 255, 63);
        return;
    }
    RECT well{left + 36, top + 163, left + 415, top + 188};
    target->FillRect(&well, FieldColour(*target));
    CTextBox box;
    if (box.Init(target, &g_ZubText)) {
        box.SetFace("Arial");
        box.SetAlign(0x20);
        box.SetSize(16);
        box.SetColor(255, 255, 255);
        box.SetShadowOffset(0, 0);
        box.SetRect(left + 38, top + 164, left + 413, top + 189);
        box.SetClip(true);
        box.Draw(m_Field.GetShown().c_str());
    }
}

bool CScoreNameState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    if (!m_bWorking && !m_bFailed)
        DrawName(true);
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
    if (!m_bFailed)
        return CMessageBoxState::CreateControls();
    m_nFrameHeight -= kFailureButtonLift;
    CMessageBoxState::CreateControls();
    m_nFrameHeight += kFailureButtonLift;
    auto* check = new CMessageBoxCheckBox();
    if (check->InitByName(2, m_nFrameLeft + kCheckBoxX, m_nFrameTop + kCheckBoxY, CMD_WORLD_RECORDS_OFF,
                          CMD_WORLD_RECORDS_ON, &g_EngineCore, kCheckBoxSet, 0, GUI_CAN_HOVER)) {
        // The label beside the box answers clicks too.
        check->SetRect(check->m_nLeft, check->m_nTop, check->m_nRight + kCheckBoxLabelWidth, check->m_nBottom,
                       false);
        if (m_Controls.AddControl(check, true))
            return true;
    }
    delete check;
    return true;
}

void CScoreNameState::ConfirmName()
{
    if (m_bCheater)
        return;
    if (m_Field.IsCaretShown()) {
        m_Field.HideCaret();
        m_nCaretTime = g_nGameTime;
    }
    PostGameScore(m_Field.GetName().c_str(), DescribeFinishedGame());
    std::snprintf(m_sDefaultName, CScoreNameField::kFieldSize + 1, "%s", m_Field.GetName().c_str());
}

void CScoreNameState::SwitchToWorking()
{
    m_bWorking = true;
    BeginPostScores();
    SetFrame(kWorkingSet, 1);
    DrawName(true);
    SaveBoxForCrossFade();
    m_bControlsMade = false;
    Fade(false);
    RestartBoxPicture();
    DrawBox(true);
}

void CScoreNameState::Close(int command)
{
    g_BoxParams.m_nPressedButton = command;
    UpdateControls();
    DrawControls(true);
    g_StateMgr.PopState();
    PostMessageA(g_hMainWnd, WM_COMMAND, CMD_SCORE_BOX_CLOSED, command);
}

bool CScoreNameState::OnCommand(int, int commandId, LPARAM)
{
    if (m_bCloseAtOnce)
        return false;
    switch (commandId) {
    case CMD_BOX_OK:
        if (!m_bFailed)
            ConfirmName();
        if (m_bFailed || g_bDisableWorldRecords)
            Close(CMD_BOX_OK);
        else
            SwitchToWorking();
        return true;
    case CMD_BOX_CANCEL:
        if (m_bWorking) {
            CancelPostScores();
            ShowPostFailed();
        } else {
            Close(CMD_BOX_OK);
        }
        return true;
    case CMD_WORLD_RECORDS_ON:
        g_bDisableWorldRecords = false;
        return true;
    case CMD_WORLD_RECORDS_OFF:
        g_bDisableWorldRecords = true;
        return true;
    case CMD_PASTE: {
        char text[256] = {};
        if (IsNameEntry() && GetClipboardText(text, sizeof text) && m_Field.Paste(text))
            AfterNameChange();
        return true;
    }
    default:
        return false;
    }
}

void CScoreNameState::AfterNameChange()
{
    DrawName(false);
    PlaySoundNamed("GAME_TICK");
}

bool CScoreNameState::OnChar(WPARAM charCode, LPARAM)
{
    if (IsNameEntry() && m_Field.Type(static_cast<unsigned int>(charCode)))
        AfterNameChange();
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
