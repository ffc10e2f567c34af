// The pack download box (see GetPackState.h).
#include "game/screens/GetPackState.h"

#include <cstring>

#include "game/pictures/PackMgr.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/PrivateServerQueue.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/PlayerText.h"
#include "game/shell/StateIds.h"
#include "libs/core/SystemTime.h"
#include "libs/net/NetSettings.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubHTTPPost.h"
#include "libs/net/ZubServerPost.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

using namespace PackServer;

namespace {
// A pack arrived, and how the pack manager took the last one that did.
bool g_bPackAdded = false;
CPackMgr::EReceipt g_LastReceipt = CPackMgr::EReceipt::Added;
// A ticket claimed again: its pack is here already, under this name.
bool g_bPackAlreadyInstalled = false;
std::string g_sAddedPackName;

// Sent as given, the answer taken plain and unchecked.
constexpr uint32_t kListFlags = SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK;
constexpr int kListTimeOut = 180, kListAttempts = 3, kListRetry = 10;
// In seconds, as StartDownload takes them: the first file gets up to an hour, each later one a
// minute.
constexpr int64_t kFirstGetTimeOut = 3600, kNextGetTimeOut = 60;
constexpr const char* kDigitSet = "GAME_NUMBERS_PICTURESDOWNLOADED";
constexpr int kTensX = 262, kUnitsX = 270, kDigitsY = 153;
constexpr size_t kReceivedTextChars = 4095;

// The texts that tell what became of a pack that arrived.
const char* ReceiptTextKey(CPackMgr::EReceipt receipt)
{
    switch (receipt) {
    case CPackMgr::EReceipt::Updated:
        return "GET_PACK_UPDATED";
    case CPackMgr::EReceipt::Extended:
        return "GET_PACK_EXTENDED";
    case CPackMgr::EReceipt::AddedBeside:
        return "GET_PACK_BESIDE";
    // Added ends here. Refused and InstalledAlready are never stored in g_LastReceipt, because
    // TakeDownload returns before that.
    default:
        return "GET_PACK_SUCCESS";
    }
}
}  // namespace

bool ShowGetPack(bool dim)
{
    return OpenSmallBox(STATE_GETPACK, dim);
}

// With an empty ticket this returns false and opens nothing.
bool ShowGetPackIfTicket(bool dim)
{
    return GetClaimTicket()[0] && ShowGetPack(dim);
}

bool WasPackAdded()
{
    return g_bPackAdded;
}

const std::string& GetAddedPackName()
{
    return g_sAddedPackName;
}

// The text is prefix, pack name and suffix, each cut to kReceivedTextChars. A pack added in the
// last run of the box wins over one that was installed already, so the latter is told only when
// nothing new came.
bool ShowPackReceived(bool dim)
{
    const std::string key = g_bPackAdded ? ReceiptTextKey(g_LastReceipt) : "GET_PACK_INSTALLED_ALREADY";
    const std::string text = GetText((key + "_PREFIX").c_str()).substr(0, kReceivedTextChars) +
                             PlayerTextToDraw(g_sAddedPackName.substr(0, kReceivedTextChars)) +
                             GetText((key + "_SUFFIX").c_str()).substr(0, kReceivedTextChars);
    return ShowMessageBoxText(BOX_CONTEXT_PACK_RECEIVED, "GAME_MESSAGEBOXHEADERS_DEFAULT", text.c_str(), CMD_BOX_OK, 0,
                              0, 0, true, 15, dim);
}

CGetPackState::CGetPackState() = default;

CGetPackState::~CGetPackState()
{
    EndDownload();
    EndListQueue();
}

// The results live in file-level variables because ShowPackReceived reads them after the box is
// gone; they are cleared here so that an earlier download is not reported again.
bool CGetPackState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    g_bPackAdded = g_bPackAlreadyInstalled = false;
    g_LastReceipt = CPackMgr::EReceipt::Added;
    g_sAddedPackName.clear();
    m_nStep = STEP_LIST;
    m_nStepTime = GetTimeMs();
    if (!StartWorking(id, p1, p2, p3))
        return false;
    StartGetPackList();
    return true;
}

void CGetPackState::Term()
{
    EndListQueue();
    EndDownload();
    CWorkingBox::Term();
}

// Each change of step restarts m_nStepTime, the clock that UpdateDownloadPacks measures its time
// limit against.
void CGetPackState::SetStep(int step)
{
    m_nStep = step;
    m_nStepTime = GetTimeMs();
}

// Only resets the counters and the list; the request itself is made by the first
// UpdateGetPackList, which finds no queue yet.
void CGetPackState::StartGetPackList()
{
    m_nListStartTime = GetTimeMs();
    m_nEntry = 0;
    m_Entries.clear();
    m_nPacksAdded = 0;
    DrawCount();
}

void CGetPackState::EndListQueue()
{
    EndPrivateServerQueue(m_pQueue, m_pRequest);
}

// Called on each Update of the list step. The first call makes the queue and posts the request,
// later calls poll it, and the call that finds it ended parses the reply and takes the queue down.
void CGetPackState::UpdateGetPackList()
{
    if (!m_pQueue) {
        m_pQueue = std::make_unique<CZubServerPost>();
        m_pQueue->m_pLogger = g_ServerPost.m_pLogger;
        m_nRequestTime = static_cast<int64_t>(GetTimeSeconds());
        std::string query;
        char scrambled[kScrambledQueryBytes];
        // The queue is given a pointer into m_Reply, so the buffer gets its full size before
        // PostText and must not be resized until the queue has ended.
        m_Reply.assign(kListReplyBytes, '\0');
        // The steps run in order and stop at the first that fails. Finish then makes the next
        // Update close the box, with the failure command as no pack has come.
        if (!m_pQueue->Init() || !BuildGetPackQuery(GetClaimTicket(), query) ||
            !EncodeZubEnc1Request(query.c_str(), scrambled, sizeof scrambled, 0) ||
            !m_pQueue->PostText(GetNetServer(NET_SERVICE_PACKS), GetNetServicePath(NET_SERVICE_PACKS), scrambled,
                                kListFlags, m_Reply.data(), static_cast<int>(m_Reply.size()), &m_pRequest,
                                kListTimeOut, kListAttempts, kListRetry)) {
            Finish();
            EndListQueue();
        }
        return;
    }
    const int status = m_pQueue->GetRequestStatus(m_pRequest);
    if (status == SPR_RUNNING)
        return;
    ParsePackList(status == SPR_DONE);
    EndListQueue();
}

// The step moves on first, which starts the download clock; a missing or unreadable list then
// overrides it with Finish. A list that parses but has no entries ends in the next
// UpdateDownloadPacks.
void CGetPackState::ParsePackList(bool answered)
{
    SetStep(STEP_PACKS);
    m_nFailures = 0;
    // The queue ends the answer inside the buffer; the last byte is kept as an end mark all the same.
    m_Reply.back() = '\0';
    // The leading :: picks the free function that reads the list, not this method of the same
    // name.
    if (!answered || !::ParsePackList(m_Reply.data(), m_Reply.size(), m_Entries))
        Finish();
}

bool CGetPackState::StartDownload(int64_t timeOutSeconds)
{
    const SPackListEntry& entry = m_Entries[m_nEntry];
    m_pGet = std::make_unique<CZubHTTPPost>();
    m_pGet->m_pLogger = g_ServerPost.m_pLogger;
    // The buffer is sized once and used again for each file without clearing, so only the first
    // GetBytesRead bytes belong to the current one.
    if (m_Download.size() != kTransferBytes)
        m_Download.assign(kTransferBytes, '\0');
    return m_pGet->Init(entry.m_sHost.c_str(), entry.m_sPath.c_str(), CZubHTTPPost::kModeThread, timeOutSeconds,
                        "GET") == ZUBHTTP_STATUS_INITIALIZED &&
           !IsZubHTTPFailed(m_pGet->PostText(nullptr, m_Download.data(), static_cast<uint32_t>(m_Download.size())));
}

// A whole file, answered with success, is unscrambled and offered to the
// pack manager, whose checks decide; the name it reports is kept. A pack
// installed already is taken as it is, and its name kept to say so.
bool CGetPackState::TakeDownload()
{
    const size_t size = m_pGet->GetBytesRead();
    // A file that fills the buffer completely is refused too, as it cannot be told from one that
    // was cut off at the end.
    if (!m_pGet->IsCompleteDownload() || size <= kSmallestPackFile || size >= m_Download.size())
        return false;
    std::vector<uint8_t> pack(size);
    if (!DecodeSimpBin(m_Download.data(), pack.data(), size, 0) || !HasPlainHeaderNames(pack.data(), pack.size()))
        return false;
    std::string name;
    // Starts as Refused, so the pack counts as taken only if the pack manager says so.
    CPackMgr::EReceipt receipt = CPackMgr::EReceipt::Refused;
    g_PackMgr.AddPackFromMem(pack.data(), pack.size(), &name, &receipt);
    switch (receipt) {
    case CPackMgr::EReceipt::Refused:
        return false;
    case CPackMgr::EReceipt::InstalledAlready:
        // The name of a pack added in this run is kept; one that was here already must not replace
        // it in the closing message.
        if (!g_bPackAdded)
            g_sAddedPackName = name;
        g_bPackAlreadyInstalled = true;
        return true;
    default:
        break;
    }
    g_bPackAdded = true;
    g_LastReceipt = receipt;
    g_sAddedPackName = name;
    ++m_nPacksAdded;
    return true;
}

// Does nothing without a transfer, so Term, the destructor and the failure paths can each call it.
void CGetPackState::EndDownload()
{
    if (!m_pGet)
        return;
    m_pGet->Term();
    m_pGet.reset();
}

// Handles one transfer at a time: starts it when there is none, waits while it runs, then takes
// the file and starts the next in the same call. It finishes when the list is used up, a transfer
// or file fails, or time runs out.
void CGetPackState::UpdateDownloadPacks()
{
    if (m_nEntry >= m_Entries.size()) {
        Finish();
        return;
    }
    if (!m_pGet) {
        if (!StartDownload(kFirstGetTimeOut)) {
            EndDownload();
            Finish();
        }
        return;
    }
    const uint32_t status = m_pGet->GetStatus();
    // A post that is only starting counts as running too; without this test it would be taken for
    // a failure.
    if (IsZubHTTPInProgress(status) || status == ZUBHTTP_STATUS_STARTING_POST)
        return;
    if (status == ZUBHTTP_STATUS_COMPLETED && TakeDownload()) {
        ++m_nEntry;
        m_nFailures = 0;
        DrawCount();
    } else {
        ++m_nFailures;
    }
    EndDownload();
    // One failure ends the downloads: a ticket's files are not fetched again.
    const bool inTime = static_cast<int64_t>(GetTimeMs() - m_nStepTime) <= kDownloadsMs;
    // The limit of 60 seconds runs from the arrival of the list and is checked only between files,
    // so a transfer under way is not cut short by it.
    if (m_nEntry < m_Entries.size() && m_nFailures == 0 && inTime) {
        if (!StartDownload(kNextGetTimeOut)) {
            EndDownload();
            Finish();
        }
        return;
    }
    Finish();
}

// Finish only sets the step; the box closes here on the next Update. That branch returns at once,
// so nothing is updated or drawn after CloseNow.
bool CGetPackState::Update()
{
    if (m_nStep == STEP_FINISHED) {
        const int result = g_bPackAdded || g_bPackAlreadyInstalled ? CMD_PACK_RECEIVED : CMD_PACK_FAILED;
        CloseNow();
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(result), 0);
        return true;
    }
    UpdateControls();
    if (m_nStep == STEP_LIST)
        UpdateGetPackList();
    else if (m_nStep == STEP_PACKS)
        UpdateDownloadPacks();
    DrawSpinner();
    Present();
    return true;
}

// The four button commands all mean cancel. The transfers are ended at once, but closing and
// posting the result are left to Update; a command that comes in between is turned down.
bool CGetPackState::OnCommand(int, int commandId, LPARAM)
{
    if (m_nStep == STEP_FINISHED)
        return false;
    switch (commandId) {
    case CMD_BOX_OK:
    case CMD_BOX_CANCEL:
    case CMD_BOX_YES:
    case CMD_BOX_NO:
        // What arrived before the Cancel stays; the box reports it as it closes.
        EndDownload();
        EndListQueue();
        Finish();
        return true;
    default:
        return false;
    }
}

bool CGetPackState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    DrawCount();
    return DrawControls(redraw);
}

void CGetPackState::DrawCount()
{
    // The count is also drawn from outside DrawBox, when the list starts and after each pack, so
    // the layer may not be ready.
    if (!m_Layer.IsInitialized())
        return;
    // Two digits are drawn: 7 packs give 0 and 7, 12 give 1 and 2, and 100 would start again at
    // 00.
    const int count = m_nPacksAdded % 100;
    m_Layer.DrawFrameCentered(m_nFrameLeft + kTensX, m_nFrameTop + kDigitsY, kDigitSet, count / 10);
    m_Layer.DrawFrameCentered(m_nFrameLeft + kUnitsX, m_nFrameTop + kDigitsY, kDigitSet, count % 10);
}
