// The web-link flow (see WebLinks.h).
#include "game/shell/WebLinks.h"

#include <cstring>

#include "game/shell/Commands.h"
#include "game/shell/Globals.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/OnlineBoxes.h"
#include "game/shell/Options.h"
#include "libs/core/LogFile.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Shell.h"

CWebLinks g_WebLinks;
// Its handlers are tested before each use here, so a box without one is skipped.
COnlineBoxes g_OnlineBoxes;

void CWebLinks::Reset()
{
    m_szLink[0] = '\0';
    m_bLinkOpened = false;
}

// The link is stored first because the answer to the check may come later, through OnNetCheckDone.
// When no check is needed or none can be shown, the connected answer is given at once.
void CWebLinks::OpenWebLink(const char* url)
{
    if (!url || !*url)
        return;
    const size_t length = std::strlen(url);
    // The buffer also holds the terminator, so 255 characters are the longest link kept; a longer
    // one leaves the earlier link in place.
    if (length >= kLinkSize) {
        LogPrintf("Web link too long to open (%u characters)\n", static_cast<unsigned>(length));
        return;
    }
    std::memcpy(m_szLink, url, length + 1);
    if (!g_bAlwaysConnected && !m_bLinkOpened && g_OnlineBoxes.m_ShowNetCheck)
        g_OnlineBoxes.m_ShowNetCheck(true);
    else
        OnNetCheckDone(CMD_BOX_OK);
}

void CWebLinks::OnNetCheckDone(LPARAM result)
{
    if (result == CMD_BOX_OK) {
        OpenRememberedLink();
        return;
    }
    Sleep(100);
    ShowNoNetIfLink();
}

void CWebLinks::ShowNoNetIfLink()
{
    if (m_szLink[0] && !g_bAlwaysConnected && g_OnlineBoxes.m_ShowNoNet)
        g_OnlineBoxes.m_ShowNoNet(false);
}

// Any other button leaves the link unopened but still remembered.
void CWebLinks::OnNoNetAnswer(LPARAM button)
{
    if (m_szLink[0] && (button == CMD_BOX_OK || button == CMD_BOX_YES))
        OpenRememberedLink();
}

void CWebLinks::OpenRememberedLink()
{
    // Set before the launch and whatever its result, so later links in this run skip the
    // connection check.
    m_bLinkOpened = true;
    HINSTANCE result = ShellExecuteA(g_hMainWnd, nullptr, m_szLink, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success with a value above 32.
    if (reinterpret_cast<intptr_t>(result) <= 32)
        ShowOkBox("ERROR_CANTLAUNCHWEBLINK", false, BOX_CONTEXT_NOTICE);
}
