// The racing-data box (see GetRacingState.h).
#include "game/screens/GetRacingState.h"

#include "game/play/RacingData.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/LogFile.h"
#include "libs/core/SystemTime.h"
#include "libs/net/FormValue.h"
#include "libs/net/NetSettings.h"
#include "platform/win32/Messages.h"

namespace {
constexpr int kErrorFrame = 35;
constexpr size_t kQuerySize = 4096;

// The appends are not checked one by one; Failed at the end answers for all of them, and a query
// that did not fit must not be sent.
bool BuildQuery(char* buffer, size_t size)
{
    const SScoreServerSettings& settings = g_ScoreServerSettings;
    CBoundedText query(buffer, size);
    query.Append("action=getdata");
    query.AppendValue("installguid", g_szAppGuid);
    query.AppendValue("name", g_szRacingName);
    query.AppendValue("version", settings.m_sVersion.c_str());
    query.AppendValue("language", settings.m_sLanguage.c_str());
    query.AppendValue("region", settings.m_sRegion.c_str());
    query.AppendIfSet("partnerid", settings.m_sPartnerId.c_str());
    query.AppendIfSet("channelid", settings.m_sChannelId.c_str());
    return !query.Failed();
}
}  // namespace

bool ShowGetRacing(bool dim)
{
    return OpenSmallBox(STATE_GETRACING, dim);
}

// The request is posted only once StartWorking has succeeded, so a box that does not open leaves
// none running.
bool CGetRacingState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    m_bFailed = m_bClosing = false;
    g_LastPostedGame.Clear();
    m_bBusy = true;
    m_pRequest = nullptr;
    m_Reply.assign(kReplySize, '\0');
    if (!StartWorking(id, p1, p2, p3))
        return false;
    BeginGetRacingData();
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;
    return true;
}

void CGetRacingState::Term()
{
    // A box taken down while it waits stops its request.
    ReleaseRequest(true);
    TermBox();
}

// Cancelling needs the handle, so it comes before the release. A request that has ended is
// released without it. The handle is then cleared, which makes a second call harmless.
void CGetRacingState::ReleaseRequest(bool cancel)
{
    if (m_pRequest && cancel)
        g_ServerPost.CancelRequest(m_pRequest);
    if (m_pRequest)
        g_ServerPost.ReleaseRequest(m_pRequest);
    m_pRequest = nullptr;
}

void CGetRacingState::BeginGetRacingData()
{
    if (m_pRequest)
        return;
    char query[kQuerySize];
    if (!BuildQuery(query, sizeof query)) {
        LogPrintf("CGetRacingState::BeginGetRacingData() - The query does not fit!\n");
        // No handle is left here, so the next ParseRacingData sees SPR_FREE and shows the error
        // frame.
        return;
    }
    std::fill(m_Reply.begin(), m_Reply.end(), '\0');
    // A request that is not queued leaves no handle: the first parse fails the box.
    if (!g_ServerPost.PostText(GetNetServer(NET_SERVICE_RACING), GetNetServicePath(NET_SERVICE_RACING), query,
                               SPF_SIMPBIN, m_Reply.data(), kReplySize, &m_pRequest, 60, 3, 10))
        m_pRequest = nullptr;
}

// True means the data is stored. False means either still waiting or failed; Update tells them
// apart by m_bFailed.
bool CGetRacingState::ParseRacingData()
{
    const int status = m_pRequest ? g_ServerPost.GetRequestStatus(m_pRequest) : SPR_FREE;
    if (status == SPR_RUNNING)
        return false;
    // The size must be read before the request is released. -1 stands for a failed request, while
    // an empty reply of 0 bytes still goes to the parser.
    const int received = status == SPR_DONE ? g_ServerPost.GetResponseSize(m_pRequest) : -1;
    ReleaseRequest(false);
    m_bBusy = false;
    RacingGames games;
    if (received < 0 || !::ParseRacingData(m_Reply.data(), static_cast<size_t>(received), m_Reply.size(), &games)) {
        LogPrintf("CGetRacingState::ParseRacingData() - No racing data (state %i, %i bytes)\n", status, received);
        Fail();
        return false;
    }
    g_OpponentData.Set(std::move(games));
    return true;
}

// Old opponents are dropped as well, so a failed fetch does not leave earlier data in use. The box
// stays up with the error frame until a button closes it.
void CGetRacingState::Fail()
{
    m_bBusy = false;
    m_bFailed = true;
    g_OpponentData.Clear();
    ShowFrame(kFrameSet, kErrorFrame);
}

bool CGetRacingState::Update()
{
    if (m_bClosing) {
        Present();
        return true;
    }
    UpdateControls();
    if (m_bBusy) {
        if (ParseRacingData()) {
            m_bClosing = true;
            CloseWith(CMD_BOX_OK, CMD_RACING_DATA_READY, 0);
            return true;
        }
        // ParseRacingData may have failed the box just now, and the spinner must not be drawn over
        // the error frame.
        if (!m_bFailed)
            DrawSpinner();
    }
    Present();
    return true;
}

// While the request runs, the first press stops it and shows the error frame; the next press
// closes the box. Once m_bClosing is set, further commands are turned down, so the box closes only
// once.
bool CGetRacingState::OnCommand(int, int commandId, LPARAM)
{
    if (m_bClosing || (commandId != CMD_BOX_OK && commandId != CMD_BOX_CANCEL))
        return false;
    if (m_bBusy) {
        ReleaseRequest(true);
        Fail();
        return true;
    }
    m_bClosing = true;
    Close(commandId);
    return true;
}

