// The pack submission box (see SubmitPackState.h).
#include "game/screens/SubmitPackState.h"

#include "game/pictures/PackMgr.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ScoreTables.h"
#include "game/screens/ShareState.h"
#include "game/screens/SubmitSuccessState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/StateIds.h"
#include "libs/core/SystemTime.h"
#include "libs/net/NetSettings.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

using namespace PackServer;

namespace {
// Sends the selected pack as one queued request and polls it from Update until it is answered,
// fails or is given up. Init starts the post; m_bBusy means an outcome is still awaited,
// m_bRunning that a request is out, m_bFailed picks the closing command and m_bClosing closes
// without one. The outcome is kept at file level, where it can be read after the box has gone.
constexpr size_t kPathChars = 1023, kNameChars = 254;

bool g_bTooBig = false;
SSubmitAnswer g_Answer;
}  // namespace

bool ShowSubmitPack(bool dim)
{
    return OpenSmallBox(STATE_SUBMITPACK, dim);
}

bool WasSubmitTooBig()
{
    return g_bTooBig;
}

const SSubmitAnswer& GetSubmitAnswer()
{
    return g_Answer;
}

CSubmitPackState::~CSubmitPackState()
{
    CancelSubmit();
}

bool CSubmitPackState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    m_bRunning = m_bFailed = m_bClosing = false;
    g_bTooBig = false;
    g_Answer = SSubmitAnswer();
    g_LastPostedGame.Clear();
    m_bBusy = true;
    m_pRequest = nullptr;
    // The request is given a pointer into this buffer, so it must have its full size before the
    // post and must not be resized while the request is out.
    m_Reply.assign(kSubmitReplyBytes, '\0');
    if (!StartWorking(id, p1, p2, p3))
        return false;
    // The result can be ignored: a failed start sets m_bFailed, and the next Update closes the box
    // with CMD_SUBMIT_FAILED.
    BeginSubmitPack();
    return true;
}

void CSubmitPackState::Term()
{
    // The destructor cancels too; whichever comes second finds m_pRequest null and does nothing.
    CancelSubmit();
    CWorkingBox::Term();
}

bool CSubmitPackState::BeginSubmitPack()
{
    if (m_pRequest) {
        SetFailed();
        return false;
    }
    SPackSubmission submission;
    // With no pack selected the path and name stay empty, and BuildSubmitBody decides what becomes
    // of that.
    if (const CPictureMgr* pack = g_PackMgr.GetPack(g_PackMgr.GetSelection())) {
        submission.m_sPackPath = pack->GetPath().substr(0, kPathChars);
        submission.m_sPackName = pack->GetPackName().substr(0, kNameChars);
    }
    FillShareSubmission(submission);
    std::vector<char> body;
    const ESubmitBody built = BuildSubmitBody(submission, body);
    g_bTooBig = built == SUBMIT_BODY_TOO_BIG;
    // The queue wraps the whole body in the scrambled form once more.
    if (built != SUBMIT_BODY_READY ||
        !g_ServerPost.Post(GetNetServer(NET_SERVICE_PACKS), GetNetServicePath(NET_SERVICE_PACKS), body.data(),
                           static_cast<int>(body.size()), SPF_SIMPBIN, m_Reply.data(),
                           static_cast<int>(m_Reply.size()), &m_pRequest, kTimeOutSeconds, 1, kTimeOutSeconds)) {
        m_pRequest = nullptr;
        SetFailed();
        return false;
    }
    m_bRunning = true;
    m_nStartTime = GetTimeMs();
    return true;
}

void CSubmitPackState::SetFailed()
{
    m_bBusy = false;
    m_bFailed = true;
}

void CSubmitPackState::CancelSubmit()
{
    if (!m_pRequest)
        return;
    g_ServerPost.CancelRequest(m_pRequest);
    g_ServerPost.ReleaseRequest(m_pRequest);
    m_pRequest = nullptr;
    m_bRunning = false;
}

void CSubmitPackState::UpdateSubmitPack()
{
    // A missing request counts as ended, which is not SPR_DONE and so takes the failure path
    // below.
    const int status = m_pRequest ? g_ServerPost.GetRequestStatus(m_pRequest) : SPR_ENDED;
    if (status == SPR_RUNNING)
        return;
    m_bRunning = false;
    m_bBusy = false;
    if (m_pRequest)
        g_ServerPost.ReleaseRequest(m_pRequest);
    m_pRequest = nullptr;
    // The queue ends the answer inside the buffer; the last byte stays an end mark all the same.
    m_Reply.back() = '\0';
    if (status != SPR_DONE || !ParseSubmitAnswer(m_Reply.data(), m_Reply.size(), g_Answer)) {
        SetFailed();
        return;
    }
    // Kept here so that the shared-pack box has its texts before CMD_SUBMIT_DONE can open it.
    KeepSharedPackTexts(g_Answer.m_sDownloadLink.c_str(), g_Answer.m_sClaimTicket.c_str(),
                        g_Answer.m_sClipboardText.c_str());
}

void CSubmitPackState::CloseWithResult(int command)
{
    // Copied first, so that no member is read once the box has closed.
    const int last = m_nLastCommand;
    CloseNow();
    if (command)
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(command), last);
}

bool CSubmitPackState::Update()
{
    if (m_bClosing) {
        CloseWithResult(0);
        return true;
    }
    UpdateControls();
    // A start that failed in Init skips the polling and goes straight to the closing command.
    if (!m_bFailed && m_bBusy) {
        UpdateSubmitPack();
        if (m_bBusy) {
            DrawSpinner();
            Present();
            return true;
        }
    }
    CloseWithResult(m_bFailed ? CMD_SUBMIT_FAILED : CMD_SUBMIT_DONE);
    return true;
}

bool CSubmitPackState::OnCommand(int, int commandId, LPARAM)
{
    if (m_bClosing || (commandId != CMD_BOX_OK && commandId != CMD_BOX_CANCEL))
        return false;
    m_nLastCommand = commandId;
    // OK and Cancel both give up a running request; the next Update then closes the box and posts
    // nothing. With no request out, the box is marked failed instead and Update posts
    // CMD_SUBMIT_FAILED.
    if (m_bRunning) {
        CancelSubmit();
        m_bClosing = true;
    } else {
        SetFailed();
    }
    return true;
}
