// The message-box helpers: the system box and the Show family that fills the
// box settings and opens the game's own boxes.
#include "game/shell/MessageBoxes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

namespace {
constexpr size_t kMaxBoxText = 255;
constexpr const char* kDefaultHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";

// A body from the string table may be longer than the texts given by key.
constexpr size_t kMaxResourceText = 1022;

void CopyCut(char* to, size_t size, const std::string& text, bool upper, size_t maxLength = kMaxBoxText)
{
    std::string cut = text.substr(0, std::min(maxLength, size - 1));
    if (upper)
        std::transform(cut.begin(), cut.end(), cut.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::snprintf(to, size, "%s", cut.c_str());
}

// Fills the settings and opens the plain box; nothing while a box is up.
// The body reads as written, a sentence as every box's text is; a title
// text shows in capitals. A destructive Yes wears its own look.
bool OpenBox(LPARAM context, const char* header, const std::string& body, const int (&commands)[4],
             bool useHeader, int bodySize, bool dim, size_t maxBody = kMaxBoxText, bool destructiveYes = false)
{
    if (IsBoxUp())
        return false;
    g_BoxParams.m_bUseHeader = useHeader;
    CopyCut(g_BoxParams.m_szHeader, sizeof g_BoxParams.m_szHeader, header ? header : "", !useHeader);
    CopyCut(g_BoxParams.m_szBody, sizeof g_BoxParams.m_szBody, body, false, maxBody);
    for (int slot = 0; slot < CBoxParams::kMaxButtons; ++slot)
        g_BoxParams.m_nButton[slot] =
            destructiveYes && commands[slot] == CMD_BOX_YES ? kDestructiveYesRow : GetBoxButtonIndex(commands[slot]);
    g_BoxParams.m_nContext = context;
    g_BoxParams.m_nBodySize = bodySize;
    g_BoxParams.m_bDim = dim;
    return g_StateMgr.PushState(STATE_MESSAGEBOX, 0, 0, 0);
}
}  // namespace

bool IsBoxUp()
{
    return g_StateMgr.GetPausedState() != nullptr;
}

int ShowSystemMessageBox(const char* textKey, const char* titleKey, HWND owner, UINT flags)
{
    char text[510];
    char title[126];
    GetText(textKey, text, sizeof text, "");
    GetText(titleKey, title, sizeof title, "Tave Lore");
    return MessageBoxA(owner, text, title, flags);
}

bool ShowMessageBox(LPARAM context, const char* header, const char* textKey, int command1, int command2,
                    int command3, int command4, bool useHeader, int bodySize, bool dim)
{
    return OpenBox(context, header, GetText(textKey, ""), {command1, command2, command3, command4}, useHeader, bodySize,
                   dim);
}

bool ShowDestructiveQuestion(LPARAM context, const char* header, const char* textKey, bool dim)
{
    return OpenBox(context, header, GetText(textKey, ""), {CMD_BOX_YES, CMD_BOX_NO, 0, 0}, true, 15, dim, kMaxBoxText,
                   true);
}

bool ShowMessageBoxText(LPARAM context, const char* header, const char* text, int command1, int command2,
                        int command3, int command4, bool useHeader, int bodySize, bool dim)
{
    return OpenBox(context, header, text ? text : "", {command1, command2, command3, command4}, useHeader, bodySize,
                   dim);
}

bool ShowMessageBoxRes(LPARAM context, const char* header, unsigned resourceId, int command1, int command2,
                       int command3, int command4, bool useHeader, int bodySize, bool dim)
{
    char text[kMaxResourceText + 1];
    LoadStringA(nullptr, resourceId, text, sizeof text);
    return OpenBox(context, header, text, {command1, command2, command3, command4}, useHeader, bodySize, dim,
                   kMaxResourceText);
}

namespace {
// A box under the default header.
bool ShowHeaderBox(const std::string& text, int command1, int command2, bool dim, LPARAM context)
{
    return ShowMessageBoxText(context, kDefaultHeader, text.c_str(), command1, command2, 0, 0, true, 15, dim);
}

std::string LookUp(const char* textKey)
{
    return GetText(textKey, "").substr(0, 4094);
}
}  // namespace

bool ShowOkBox(const char* textKey, bool dim, LPARAM context)
{
    return ShowHeaderBox(LookUp(textKey), CMD_BOX_OK, 0, dim, context);
}

bool ShowYesNoBox(const char* textKey, bool dim, LPARAM context)
{
    return ShowHeaderBox(LookUp(textKey), CMD_BOX_YES, CMD_BOX_NO, dim, context);
}

bool ShowTextOkBox(const char* text, bool dim, LPARAM context)
{
    // A text put together here (a folder path in it) may run past what a
    // text by key keeps; its end is never cut off.
    return text && OpenBox(context, kDefaultHeader, text, {CMD_BOX_OK, 0, 0, 0}, true, 15, dim, kMaxResourceText);
}
