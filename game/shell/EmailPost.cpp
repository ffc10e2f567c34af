// The captured e-mail address's post (see EmailPost.h).
#include "game/shell/EmailPost.h"

#include "game/shell/BuildKeys.h"
#include "game/shell/OnlineBoxes.h"
#include "game/shell/Options.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/WaitCursor.h"
#include "libs/core/LogFile.h"
#include "libs/net/FormValue.h"
#include "libs/net/ZubServerPost.h"

namespace {
constexpr size_t kMaxBody = 511;
// The post on its way.
CZubServerRequest* g_pEmailRequest = nullptr;
}  // namespace

void OfferEmailCapture()
{
    if (!g_BuildKeys.m_bDoEmailCapture || !g_OnlineBoxes.m_ShowEmailCapture)
        return;
    g_OnlineBoxes.m_ShowEmailCapture(true);
    // Set once the box call returns, whatever the player did in it, since its answer is not read
    // here.
    g_bDidEmailDlg = true;
    MarkSettingsChanged();
}

bool MakeEmailPost(int result, CEmailPost& post)
{
    if (g_bEmailPosted || result != kEmailSubmitted || !g_szEmail[0])
        return false;
    const char* format = g_BuildKeys.m_sEmailPostString.c_str();
    // The text comes from the build's keys and serves as a format, so a conversion other than the
    // one string would not fit the argument passed to it.
    if (!FormatMatches(format, "s")) {
        LogPrintf("The e-mail post text is not a format of one address\n");
        return false;
    }
    // Every byte may grow to four, and the address has at most 254.
    char escaped[sizeof g_szEmail * 4];
    if (!EscapeFormValue(g_szEmail, escaped, sizeof escaped))
        return false;
    post.m_sBody = FormatText(format, "s", "%s", escaped);
    if (post.m_sBody.size() > kMaxBody)
        return false;
    post.m_sHost = g_BuildKeys.m_sEmailServer;
    post.m_sPath = g_BuildKeys.m_sEmailFile;
    // The redundant post gets three attempts with a time-out of 180 each; the plain one gets a
    // single attempt with 60, so its retry interval has no second attempt to space out.
    if (g_BuildKeys.m_bRedundantEmailPost) {
        post.m_nFlags = 0;
        post.m_nTimeOut = 180;
        post.m_nAttempts = 3;
    } else {
        post.m_nFlags = SPF_FIXED_HOST | SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK;
        post.m_nTimeOut = 60;
        post.m_nAttempts = 1;
    }
    post.m_nRetryInterval = 60;
    return true;
}

bool PostCapturedEmail(int result, CZubServerPost& queue)
{
    CEmailPost post;
    // A non-null g_pEmailRequest marks a post under way. Queuing a second one would overwrite the
    // pointer, and PollCapturedEmail could no longer release the first.
    if (g_pEmailRequest || !MakeEmailPost(result, post))
        return false;
    CWaitCursor wait;
    return queue.PostText(post.m_sHost.c_str(), post.m_sPath.c_str(), post.m_sBody.c_str(), post.m_nFlags, nullptr,
                          0, &g_pEmailRequest, post.m_nTimeOut, post.m_nAttempts, post.m_nRetryInterval);
}

bool IsCapturedEmailOnItsWay()
{
    return g_pEmailRequest != nullptr;
}

void PollCapturedEmail(CZubServerPost& queue)
{
    if (!g_pEmailRequest)
        return;
    const int status = queue.GetRequestStatus(g_pEmailRequest);
    if (status == SPR_RUNNING)
        return;
    // Remembered once delivered, so that a later submission, in this run or
    // a later one, sends nothing.
    if (status == SPR_DONE) {
        g_bEmailPosted = true;
        MarkSettingsChanged();
    }
    // Released after success and failure alike. Clearing the pointer lets PostCapturedEmail queue
    // again, and after a failure g_bEmailPosted is still false, so the same address may go out
    // again.
    queue.ReleaseRequest(g_pEmailRequest);
    g_pEmailRequest = nullptr;
}
