// The picture-list download box (see DownloadState.h).
#include "game/screens/DownloadState.h"

#include <cstdio>
#include <new>

#include "game/pictures/PictureDatabase.h"
#include "game/play/DictUpdate.h"
#include "game/play/SoundCues.h"
#include "game/screens/PrivateServerQueue.h"
#include "game/screens/RunFacts.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePaths.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/ScreenText.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/core/SystemTime.h"
#include "libs/net/NetSettings.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubHTTPPost.h"
#include "libs/net/ZubServerPost.h"
#include "libs/text/TextLayout.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

namespace {
// Takes a box through its steps: the question, the picture list, the pictures one by one, a
// dictionary update and the closing. Update polls the current step's work and returns while it is
// still running, and EnterStep both changes the step and restarts its clock. The step also decides
// which buttons, count and spinner are shown, so it is set before the box is drawn. A list that
// cannot be fetched or read leads to the error box, while a picture that fails only costs that
// picture or ends the picture step early. Term ends whatever is still running.
constexpr const char* kWorkingSet = "GAME_WORKING";
constexpr int kCheckAlways = 2, kCheckNever = 3;
constexpr int kCheckWiden = 240;
// The check boxes' centres on the question and on the failure box.
constexpr POINT kAlwaysPlace{83, 185}, kNeverPlace{83, 208}, kFailureNeverPlace{84, 165};
constexpr int kQuestionRowRaise = 63;  // the rows sit under the body's well
constexpr int kErrorRowRaise = 43;
constexpr int kCancelRowRaise = -6;
// The list is sent as given and its answer taken plain and unchecked.
constexpr uint32_t kListFlags = SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK;
constexpr int kListTimeOut = 180, kListAttempts = 3, kListRetrySeconds = 10;
constexpr int kGetTimeOut = 60;
constexpr size_t kQuerySize = 1024;
constexpr size_t kScrambledSize = 4096;
// Where the count is written on the working frame, and its well's colour.
constexpr RECT kCountRect{269, 204, 289, 224};
constexpr BYTE kCountWellR = 63, kCountWellG = 124, kCountWellB = 189;

// Kept in memory only, so the first request of a run sends 0. It moves on only when a list has
// been parsed, so after a failure the older time still stands.
int64_t g_nLastPictureListTime = 0;

// The game's own clock, so that the box's waits follow a scripted clock too.
uint64_t NowMs()
{
    return timeGetTime();
}
}  // namespace

// Defaulted here, where the queue and GET types held by m_pQueue and m_pGet are complete, as
// deleting them requires.
CDownloadState::CDownloadState() = default;
CDownloadState::~CDownloadState() = default;

bool CDownloadState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    m_bCloseDelay = m_bClosing = false;
    m_nStepStartMs = NowMs();
    // DOWNLOAD_CLOSING is the resting step for a box that closes at once: OnCommand and OnKeyDown
    // do nothing in it. The other path replaces it below.
    m_nStep = DOWNLOAD_CLOSING;
    // Offered once a run at most, and never with downloads switched off.
    m_bCloseAtOnce = g_bNeverDownload || g_bPictureListDownloaded;
    if (m_bCloseAtOnce)
        return CGameState::Init(id, p1, p2, p3);
    // Set before anything is fetched, so a declined question or a failed download also uses up
    // this run's one offer.
    g_bPictureListDownloaded = true;
    m_Spinner.Reset();
    g_BoxParams.m_szHeader[0] = g_BoxParams.m_szBody[0] = '\0';
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;
    try {
        m_Picture.assign(kPictureSize, '\0');
        m_Reply.assign(kReplySize, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The step comes before the frame and InitBox because CreateControls and DrawCount choose by
    // m_nStep. With the always option on, the question is skipped.
    if (g_bAlwaysDownload) {
        EnterStep(DOWNLOAD_LIST);
        SetFrame(kWorkingSet, kWorkingFrame);
    } else {
        EnterStep(DOWNLOAD_ASK);
        SetFrame(kFrameSet, kQuestionFrame);
    }
    if (!InitBox(id, p1, p2, p3))
        return false;
    // Waits until InitBox has succeeded, since StartGetImageList draws the count onto the box.
    if (m_nStep == DOWNLOAD_LIST)
        StartGetImageList();
    return true;
}

void CDownloadState::Term()
{
    // The GET works on a thread with m_Picture as its answer buffer, so it must be ended before
    // that buffer is released. The table is written first, so pictures stored before a cancel are
    // still recorded.
    WriteTable();
    EndQueue();
    EndGet();
    m_Picture.clear();
    m_Picture.shrink_to_fit();
    TermBox();
}

void CDownloadState::EnterStep(int step)
{
    m_nStep = step;
    m_nStepStartMs = NowMs();
}

void CDownloadState::EndQueue()
{
    EndPrivateServerQueue(m_pQueue, m_pRequest);
}

void CDownloadState::EndGet()
{
    // Does nothing when no GET is held, so callers need not check first.
    if (m_pGet)
        m_pGet->Term();
    m_pGet.reset();
}

void CDownloadState::WriteTable()
{
    // At shut-down the database may be closed (and its table stored) already.
    if (!m_bTableDirty || !g_PictureMgr.IsValid() || g_PictureMgr.GetPath().empty())
        return;
    // Cleared before the write, so a failed write is logged once and not tried again by Term.
    m_bTableDirty = false;
    if (!g_PictureMgr.WriteDatabaseFile(g_PictureMgr.GetPath(), false))
        LogPrintf("CDownloadState - ERROR: Can't write the picture table\n");
}

bool CDownloadState::Update()
{
    // Init built no box in this case, so the state is popped before any drawing or control is
    // touched.
    if (m_bCloseAtOnce) {
        g_StateMgr.PopState();
        return true;
    }
    if (m_bClosing) {
        // The closing sequence draws the controls once more.
        UpdateControls();
        return true;
    }
    // With a delay, the box stays up until kCloseDelayMs has passed since the closing step began.
    // Then m_bClosing is set so that later updates do not close the box a second time. The box
    // closes with CMD_BOX_OK even after a cancel.
    if (m_nStep == DOWNLOAD_CLOSING) {
        if (m_bCloseDelay && NowMs() - m_nStepStartMs < kCloseDelayMs)
            return true;
        m_bClosing = true;
        CMessageBoxState::Close(CMD_BOX_OK);
        return true;
    }
    UpdateControls();
    switch (m_nStep) {
    case DOWNLOAD_LIST:
        UpdateGetImageList();
        break;
    case DOWNLOAD_PICTURES:
        UpdateDownloadImages();
        break;
    case DOWNLOAD_WORDS:
        UpdateWordUpdate();
        break;
    default:
        break;
    }
    // The step is read again because the switch may just have moved to the error or closing step,
    // where no spinner belongs. The range test relies on the list, picture and word steps being
    // consecutive values.
    if (m_nStep >= DOWNLOAD_LIST && m_nStep <= DOWNLOAD_WORDS)
        m_Spinner.Draw(m_Layer, NowMs());
    Present();
    return true;
}

// Sends nothing itself: the next UpdateGetImageList finds no queue and posts the request then.
void CDownloadState::StartGetImageList()
{
    m_nIndex = 0;
    m_Entries.clear();
    DrawCount();
}

// Builds the query, scrambles it and posts it on a queue of this box's own, with m_Reply as the
// answer buffer. On false the queue may already exist, so the caller must call EndQueue.
bool CDownloadState::PostImageList()
{
    m_pQueue = std::make_unique<CZubServerPost>();
    if (g_bLogging)
        m_pQueue->m_pLogger = &g_LogFile;
    if (!m_pQueue->Init()) {
        LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: Can't init m_hsp\n");
        return false;
    }
    // Held apart from g_nLastPictureListTime until the reply has been parsed; ParseImageList then
    // makes it the new last time.
    m_nThisTime = static_cast<int64_t>(GetTimeSeconds());
    LogPrintf("CDownloadState::UpdateGetImageList() - sVersion = %s\n", g_ScoreServerSettings.m_sDatedVersion.c_str());
    CPictureListQuery query;
    query.m_nNextImage = g_PictureMgr.GetNextId();
    query.m_nLastTime = g_nLastPictureListTime;
    query.m_nThisTime = m_nThisTime;
    query.m_sInstallGuid = g_szAppGuid;
    query.m_sVersion = g_ScoreServerSettings.m_sDatedVersion;
    query.m_sLanguage = g_ScoreServerSettings.m_sLanguage;
    query.m_sRegion = g_ScoreServerSettings.m_sRegion;
    query.m_sPartnerId = g_ScoreServerSettings.m_sPartnerId;
    query.m_sChannelId = g_ScoreServerSettings.m_sChannelId;
    char text[kQuerySize];
    char scrambled[kScrambledSize];
    // The plain query must fit 1024 bytes and its scrambled form 4096; if either step fails,
    // nothing is posted.
    if (!BuildPictureListQuery(query, text, sizeof text) ||
        !EncodeZubEnc1Request(text, scrambled, sizeof scrambled, 0)) {
        LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: Can't encrypt string\n");
        return false;
    }
    std::fill(m_Reply.begin(), m_Reply.end(), '\0');
    if (!m_pQueue->PostText(GetNetServer(NET_SERVICE_PICTURES), GetNetServicePath(NET_SERVICE_PICTURES), scrambled,
                            kListFlags, m_Reply.data(), static_cast<int>(kReplySize), &m_pRequest, kListTimeOut,
                            kListAttempts, kListRetrySeconds)) {
        LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: Post failed\n");
        return false;
    }
    return true;
}

void CDownloadState::UpdateGetImageList()
{
    LogPrintf("CDownloadState::UpdateGetImageList() - ENTER\n");
    // A missing queue marks the first pass, which posts the request; later passes only poll it.
    if (!m_pQueue) {
        LogPrintf("CDownloadState::UpdateGetImageList() - First update\n");
        if (!PostImageList()) {
            EndQueue();
            Fail();
            return;
        }
    } else {
        LogPrintf("CDownloadState::UpdateGetImageList() - Checking if complete\n");
        const int status = m_pQueue->GetRequestStatus(m_pRequest);
        if (status == SPR_RUNNING)
            return;
        // The size is read before EndQueue gives up the request. A failed post counts as 0 bytes
        // received, which leaves the verdict on an empty reply to ParsePictureList.
        const int received = status == SPR_DONE ? m_pQueue->GetResponseSize(m_pRequest) : 0;
        EndQueue();
        ParseImageList(static_cast<size_t>(std::max(received, 0)));
        LogPrintf("CDownloadState::UpdateGetImageList() - EXIT (nState != WAITING)\n");
        return;
    }
    LogPrintf("CDownloadState::UpdateGetImageList() - EXIT (bottom)\n");
}

void CDownloadState::ParseImageList(size_t received)
{
    // The queue never writes past the buffer; the end is marked here all the same.
    const size_t length = std::min(received, kReplySize - 1);
    m_Reply[length] = '\0';
    m_Entries.clear();
    if (!ParsePictureList(m_Reply.data(), length, m_Entries)) {
        Fail();
        return;
    }
    // Entering the step restarts its clock, so the kPictureStepMs limit does not include the time
    // spent on the list. A list without entries also comes here, and the next update goes straight
    // on to the word update.
    EnterStep(DOWNLOAD_PICTURES);
    g_nLastPictureListTime = m_nThisTime;
    m_nIndex = 0;
    m_nFailures = 0;
}

// Fetches one picture at a time, since all GETs share m_Picture. A call either starts a GET, finds
// it still running, or takes its result and starts the next.
void CDownloadState::UpdateDownloadImages()
{
    if (m_nIndex >= static_cast<int>(m_Entries.size())) {
        EndPictureStep();
        return;
    }
    // True only on the step's first pass: after a finished GET, the same call either starts
    // another or ends the step.
    if (!m_pGet) {
        StartGet();
        m_nFailures = 0;
        return;
    }
    const uint32_t status = m_pGet->GetStatus();
    if (IsZubHTTPInProgress(status) || status == ZUBHTTP_STATUS_STARTING_POST)
        return;
    TakeFinishedGet();
    // The step ends early at failure number kMaxFailuresInARow + 1 in a row, or once its time is
    // up. Time is checked only between GETs, so one under way is not cut short; pictures already
    // stored are kept.
    const bool more = m_nIndex < static_cast<int>(m_Entries.size());
    if (more && m_nFailures <= kMaxFailuresInARow && NowMs() - m_nStepStartMs <= kPictureStepMs)
        StartGet();
    else
        EndPictureStep();
}

void CDownloadState::StartGet()
{
    // The previous GET must be gone before its buffer is handed to a new one.
    EndGet();
    const CPictureListEntry& entry = m_Entries[static_cast<size_t>(m_nIndex)];
    m_pGet = std::make_unique<CZubHTTPPost>();
    if (g_bLogging)
        m_pGet->m_pLogger = &g_LogFile;
    // A GET that cannot start shows as a failed status on the next poll.
    if (m_pGet->Init(entry.m_sHost.c_str(), entry.m_sPath.c_str(), CZubHTTPPost::kModeThread, kGetTimeOut, "GET") ==
        ZUBHTTP_STATUS_INITIALIZED)
        m_pGet->PostText(nullptr, m_Picture.data(), static_cast<uint32_t>(kPictureSize));
}

void CDownloadState::TakeFinishedGet()
{
    const uint32_t status = m_pGet->GetStatus();
    if (status != ZUBHTTP_STATUS_COMPLETED) {
        // The index stays put, so the next GET tries the same picture again. A completed GET moves
        // on and clears the failure count even when its picture was not stored.
        ++m_nFailures;
        EndGet();
        return;
    }
    const CPictureListEntry& entry = m_Entries[static_cast<size_t>(m_nIndex)];
    // An answer that filled the buffer was cut: never a picture to store.
    // An error page is no picture either; the list goes on without both.
    if (m_pGet->IsCompleteDownload())
        AddDownloadedPicture(entry);
    else
        LogPrintf("CDownloadState - Picture %d not stored: HTTP %u%s\n", entry.m_nNumber, m_pGet->GetHttpStatus(),
                  m_pGet->WasTruncated() ? ", cut at the buffer's end" : "");
    EndGet();
    ++m_nIndex;
    m_nFailures = 0;
    DrawCount();
}

void CDownloadState::AddDownloadedPicture(const CPictureListEntry& entry)
{
    const uint32_t size = m_pGet->GetBytesRead();
    // The database decodes the picture and refuses anything it cannot use.
    if (g_PictureMgr.AddPictureFromMemToDatabaseFile(g_PictureMgr.GetPath(), entry.m_sPath.c_str(), 0, size,
                                                     reinterpret_cast<const uint8_t*>(m_Picture.data()),
                                                     entry.m_nNumber)) {
        // Counts only pictures the database accepted, so the number shown can be lower than the
        // number fetched.
        ++m_nAdded;
        m_bTableDirty = true;
    }
}

void CDownloadState::EndPictureStep()
{
    EndGet();
    // Marked dirty even when no picture was added, so this step tries to write the table in any
    // case.
    m_bTableDirty = true;
    WriteTable();
    StartWordUpdate();
}

void CDownloadState::StartWordUpdate()
{
    // When no word update can begin, the box goes straight to its delayed closing.
    if (g_DictUpdate.BeginUpdate(0, true))
        EnterStep(DOWNLOAD_WORDS);
    else
        Close(true);
}

void CDownloadState::UpdateWordUpdate()
{
    const int result = g_DictUpdate.PollUpdate();
    if (result == DICT_POLL_BUSY)
        return;
    // The entries must be applied before they are freed. After a failed poll nothing is applied,
    // but the entries are still freed and the box closes without an error.
    if (result != DICT_POLL_FAILED)
        g_DictUpdate.ApplyAll();
    g_DictUpdate.FreeEntries();
    Close(true);
}

// Only asks for the closing: the next Update carries it out. Requests still running are left for
// Term to end.
void CDownloadState::Close(bool withDelay)
{
    EnterStep(DOWNLOAD_CLOSING);
    m_bCloseDelay = withDelay;
}

void CDownloadState::Fail()
{
    // The step must change before ShowResult, since CreateControls picks the OK button and the
    // never box by it.
    EnterStep(DOWNLOAD_ERROR);
    ShowResult(kFrameSet, kErrorFrame);
    PlayDialogPopupSound();
}

void CDownloadState::ShowResult(const char* frameSet, int frame)
{
    SetFrame(frameSet, frame);
    g_BoxParams.m_szBody[0] = '\0';
    // Marks the old step's controls as no longer valid, so that the new step gets its own. Callers
    // must enter the new step first.
    m_bControlsMade = false;
    SaveBoxForCrossFade();
    RestartBoxPicture();
    DrawBox(true);
}

void CDownloadState::DrawCount()
{
    // DrawBox calls this in each step, but only the working frame has a place for the count.
    if (m_nStep < DOWNLOAD_LIST || m_nStep > DOWNLOAD_WORDS)
        return;
    CDirSurf* target = m_Layer.GetTarget();
    if (!target)
        return;
    // kCountRect is relative to the frame: with the frame at 100, 50 the well runs from 369, 254
    // to 389, 274. It is filled first to wipe the previous number.
    RECT rect{m_nFrameLeft + kCountRect.left, m_nFrameTop + kCountRect.top, m_nFrameLeft + kCountRect.right,
              m_nFrameTop + kCountRect.bottom};
    target->FillRect(&rect, PackSurfaceColour(target->GetBpp(), kCountWellR, kCountWellG, kCountWellB));
    char count[16];
    // At least two digits: after five finished GETs with one picture refused, a count that began
    // at 0 shows as "04".
    std::snprintf(count, sizeof count, "%02d", m_nAdded);
    CTextStyle style;
    style.m_sFont = "Tahoma";
    style.m_nHeight = 825;
    style.m_Colour = 0xFFFFFF;
    style.m_nOpacity = 255;
    style.m_nShadowOpacity = 63;
    // Centred in the narrow well on one line, clipped to it.
    style.m_dwFlags = ZTF_FONT_HEIGHTS | ZTF_CLIP | ZTF_NO_WRAP;
    DrawSurfaceText(target, count, rect, style);
}

bool CDownloadState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    DrawCount();
    return DrawControls(redraw);
}

bool CDownloadState::Redraw(bool fullRepaint)
{
    // A box that closes at once was never built, so there is nothing to draw.
    if (m_bCloseAtOnce || !g_EngineCore.IsReady() || !GetWorkSurface())
        return true;
    return CMessageBoxState::Redraw(fullRepaint);
}

bool CDownloadState::CreateControls()
{
    // g_BoxParams is shared and still holds the last step's buttons. Without clearing, the No
    // button of the question would stay beside the error box's single OK. The slots must be filled
    // before the base class makes the buttons from them.
    for (int& slot : g_BoxParams.m_nButton)
        slot = 0;
    switch (m_nStep) {
    case DOWNLOAD_ASK:
        g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_YES);
        g_BoxParams.m_nButton[1] = GetBoxButtonIndex(CMD_BOX_NO);
        m_nButtonRowRaise = kQuestionRowRaise;
        break;
    case DOWNLOAD_ERROR:
        g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_OK);
        m_nButtonRowRaise = kErrorRowRaise;
        break;
    default:
        g_BoxParams.m_nButton[0] = GetBoxButtonIndex(CMD_BOX_CANCEL);
        m_nButtonRowRaise = kCancelRowRaise;
        break;
    }
    CMessageBoxState::CreateControls();
    if (m_nStep == DOWNLOAD_ASK) {
        AddCheckBox(kCheckAlways, m_nFrameLeft + kAlwaysPlace.x, m_nFrameTop + kAlwaysPlace.y, CMD_DOWNLOAD_ALWAYS_ON,
                    CMD_DOWNLOAD_ALWAYS_OFF, kCheckWiden);
        AddCheckBox(kCheckNever, m_nFrameLeft + kNeverPlace.x, m_nFrameTop + kNeverPlace.y, CMD_DOWNLOAD_NEVER_ON,
                    CMD_DOWNLOAD_NEVER_OFF, kCheckWiden);
    } else if (m_nStep == DOWNLOAD_ERROR) {
        AddCheckBox(kCheckNever, m_nFrameLeft + kFailureNeverPlace.x, m_nFrameTop + kFailureNeverPlace.y,
                    CMD_DOWNLOAD_NEVER_ON, CMD_DOWNLOAD_NEVER_OFF, kCheckWiden);
    }
    // Runs for each step, although the working box has neither check box and the error box only
    // the never one; SetCheck ignores an id it cannot find.
    SetCheck(kCheckAlways, g_bAlwaysDownload);
    SetCheck(kCheckNever, g_bNeverDownload);
    return true;
}

void CDownloadState::SetCheck(uint32_t id, bool on)
{
    auto* box = dynamic_cast<CZubGuiCheckBox*>(m_Controls.FindControl(id));
    // The control is changed and marked for drawing only when its state differs from the wanted
    // one.
    if (box && (box->GetCheckState() != 0) != on) {
        box->SetState(on ? 1 : 0);
        box->MarkDirty();
    }
}

bool CDownloadState::OnCommand(int, int commandId, LPARAM)
{
    // Once closing has begun, commands are refused, so a second click cannot restart the delay or
    // reopen a step.
    if (m_bCloseAtOnce || m_nStep == DOWNLOAD_CLOSING || commandId < CMD_BOX_OK ||
        commandId > CMD_DOWNLOAD_NEVER_ON)
        return false;
    switch (commandId) {
    case CMD_BOX_OK:
    case CMD_BOX_YES:
        // OK and Yes start the download only from the question; in the other steps they close the
        // box.
        if (m_nStep == DOWNLOAD_ASK) {
            EnterStep(DOWNLOAD_LIST);
            ShowResult(kWorkingSet, kWorkingFrame);
            StartGetImageList();
        } else {
            Close(false);
        }
        return true;
    case CMD_BOX_CANCEL:
    case CMD_BOX_NO:
        Close(false);
        return true;
    case CMD_DOWNLOAD_ALWAYS_OFF:
        g_bAlwaysDownload = false;
        MarkSettingsChanged();
        return true;
    case CMD_DOWNLOAD_ALWAYS_ON:
        // Always and never exclude each other: switching one on clears the other and its box.
        // Switching one off leaves the other alone, and with both off the question is asked. The
        // choice is saved for later and does not stop a download already running.
        g_bAlwaysDownload = true;
        g_bNeverDownload = false;
        SetCheck(kCheckNever, false);
        MarkSettingsChanged();
        return true;
    case CMD_DOWNLOAD_NEVER_OFF:
        g_bNeverDownload = false;
        MarkSettingsChanged();
        return true;
    case CMD_DOWNLOAD_NEVER_ON:
        g_bNeverDownload = true;
        g_bAlwaysDownload = false;
        SetCheck(kCheckAlways, false);
        MarkSettingsChanged();
        return true;
    default:
        return false;
    }
}

bool CDownloadState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    // Keys are swallowed while closing, so none of them reaches the box.
    if (m_bCloseAtOnce || m_nStep == DOWNLOAD_CLOSING)
        return true;
    if (virtualKey == VK_ESCAPE) {
        // Esc declines the question; while working it cancels; else it is OK.
        int command = CMD_BOX_OK;
        if (m_nStep == DOWNLOAD_ASK)
            command = CMD_BOX_NO;
        else if (m_nStep == DOWNLOAD_LIST || m_nStep == DOWNLOAD_PICTURES)
            command = CMD_BOX_CANCEL;
        // Posted as a command rather than acted on here, so Esc takes the same path through
        // OnCommand as the buttons. During the word update it posts OK, which closes the box just
        // as a cancel does.
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(command), g_BoxParams.m_nContext);
    }
    return true;
}
