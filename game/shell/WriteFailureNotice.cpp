/*
 * Holds back the notice about a failed write until it can be shown without disturbing play.
 * ReportFailedWrite logs the failure and marks the notice due; ShowFailedWriteNoticeWhenDue,
 * called each frame, opens the box and marks it told. The two flags and the folder last until
 * ResetFailedWriteNotice.
 */
#include "game/shell/WriteFailureNotice.h"

#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/StateIds.h"
#include "libs/core/LogFile.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/Messages.h"

namespace {
constexpr const char* kTextKey = "ERROR_WRITEPLAYERDATA";
constexpr const char* kFallback = "Your scores and settings could not be written to %s.";

std::string g_sFolder;  // where the first failure of the session was
bool g_bDue = false;
bool g_bTold = false;

// "data/a.ini" gives "data", "/a.ini" gives "/" and a bare "a.ini" gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Between games, with no box up and nothing on its way to the screen.
bool ScreenAtRest()
{
    const CState* current = g_StateMgr.GetCurrentState();
    if (!current || g_StateMgr.GetPausedState())
        return false;
    const int id = current->GetId();
    if (id != STATE_TITLE && id != STATE_SELECT && id != STATE_SCORES && id != STATE_CREATE)
        return false;
    MSG queued;
    // PM_NOREMOVE leaves a waiting message in the queue for the normal loop; its presence only
    // puts the notice off.
    return !PeekMessageA(&queued, nullptr, 0, 0, PM_NOREMOVE);
}
}  // namespace

void ReportFailedWrite(const std::string& path)
{
    LogPrintf("The file %s could not be written\n", path.c_str());
    // Later failures are logged but do not replace the folder of the first.
    if (g_bTold || g_bDue)
        return;
    g_sFolder = FolderOf(path);
    g_bDue = true;
}

void ShowFailedWriteNoticeWhenDue()
{
    if (!g_bDue || !ScreenAtRest())
        return;
    const std::string format = GetText(kTextKey, kFallback);
    const std::string text = FormatText(format.c_str(), "s", kFallback, g_sFolder.c_str());
    // When the box cannot be opened the notice stays due, and the next frame tries again.
    if (!ShowTextOkBox(text.c_str(), true, BOX_CONTEXT_NOTICE))
        return;
    g_bDue = false;
    g_bTold = true;
}

void ResetFailedWriteNotice()
{
    g_sFolder.clear();
    g_bDue = g_bTold = false;
}
