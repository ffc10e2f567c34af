// The connection-check box (see NetCheckState.h).
#include "game/screens/NetCheckState.h"

#include <string>

#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/StateIds.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

namespace {
// Keeps a box up while a connection check runs, then closes it with the outcome. SetNetCheckUrl
// has to come before Init, which starts the check with the address stored at that moment. Update
// and the Esc key both go through PollCheck, the one place that decides to close.
std::string g_sNetCheckUrl;
constexpr int kFrame = 9;
constexpr int kCheckTimeOut = 15;
}  // namespace

bool ShowNetCheck(bool dim)
{
    return OpenSmallBox(STATE_NETCHECK, dim);
}

void SetNetCheckUrl(const char* url)
{
    g_sNetCheckUrl = url ? url : "";
}

bool CNetCheckState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    SetFrame(kFrameSet, kFrame);
    if (!InitBox(id, p1, p2, p3))
        return false;
    m_nOpenTime = timeGetTime();
    m_bClosing = false;
    // A check that cannot start counts as not connected once the box has shown.
    m_Check.Init(g_sNetCheckUrl.c_str(), kCheckTimeOut);
    return true;
}

void CNetCheckState::Term()
{
    m_Check.Term();
    CMessageBoxState::Term();
}

bool CNetCheckState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    return DrawControls(redraw);
}

bool CNetCheckState::Update()
{
    Present();
    PollCheck(false);
    return true;
}

bool CNetCheckState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    // Esc in the first 750 ms is dropped, not remembered. Other keys do nothing, but they are
    // reported as handled too.
    if (virtualKey == VK_ESCAPE)
        PollCheck(true);
    return true;
}

bool CNetCheckState::PollCheck(bool giveUp)
{
    // Closing runs Update once more; the box has its answer by then.
    if (m_bClosing)
        return false;
    // The unsigned difference stays right when the clock wraps: opened at 0xFFFFFF00 and read at
    // 0x100, it gives 512 ms, so the box waits on.
    if (static_cast<DWORD>(timeGetTime() - m_nOpenTime) < kShortestMs)
        return false;
    const int status = m_Check.GetStatus();
    if (status == ZUBINET_STATUS_CHECKING && !giveUp)
        return false;
    // Anything but a finished, successful check counts as not connected, including one still
    // running when the player gives up.
    const int result = status == ZUBINET_STATUS_CONNECTED ? CMD_BOX_OK : CMD_BOX_CANCEL;
    m_Check.Term();
    // Set before CloseWith, because the Update that runs during closing would otherwise come back
    // in here and close again.
    m_bClosing = true;
    CloseWith(result, CMD_NETCHECK_DONE, result);
    return true;
}
