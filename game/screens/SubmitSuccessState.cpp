// The shared-pack box (see SubmitSuccessState.h).
#include "game/screens/SubmitSuccessState.h"

#include <cstdio>
#include <cstring>

#include "game/play/SoundCues.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/PackServer.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/Commands.h"
#include "game/shell/Globals.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "game/shell/TextBox.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Window.h"

namespace {
// Shows the ticket and link of a finished submission and copies the server's text to the
// clipboard. The texts sit in file-level buffers, not in the state, so KeepSharedPackTexts has to
// fill them before the box is drawn; DrawBox and the copy command then read those same buffers.
constexpr int kFrame = 31;
constexpr int kButtonsApart = 130, kButtonsBelow = 173;
constexpr BYTE kBlueR = 51, kBlueG = 115, kBlueB = 182;

char g_szLink[PackServer::kLinkBytes] = "";
char g_szTicket[PackServer::kTicketBytes] = "";
char g_szClipboard[PackServer::kClipboardBytes] = "";
}  // namespace

void KeepSharedPackTexts(const char* link, const char* ticket, const char* clipboardText)
{
    // A null text is kept as an empty one and a long one is cut with its end mark in place. The
    // arguments must not point into these buffers, as snprintf does not allow overlapping source
    // and target.
    std::snprintf(g_szLink, sizeof g_szLink, "%s", link ? link : "");
    std::snprintf(g_szTicket, sizeof g_szTicket, "%s", ticket ? ticket : "");
    std::snprintf(g_szClipboard, sizeof g_szClipboard, "%s", clipboardText ? clipboardText : "");
}

bool ShowSubmitSuccess(const char* link, const char* ticket, const char* clipboardText, bool dim)
{
    // OpenSmallBox checks this as well, but by then the texts of a box already up would have been
    // replaced.
    if (IsBoxUp())
        return false;
    KeepSharedPackTexts(link, ticket, clipboardText);
    return OpenSmallBox(STATE_SUBMITSUCCESS, dim);
}

const char* GetSharedPackLink()
{
    return g_szLink;
}

const char* GetSharedPackTicket()
{
    return g_szTicket;
}

const char* GetSharedPackClipboardText()
{
    return g_szClipboard;
}

int SharedLinkTextSize(size_t length)
{
    // The limits belong to the larger size: 80 characters give 12, 81 give 11, 101 give 10 and 121
    // give 9.
    if (length > 120)
        return 9;
    if (length > 100)
        return 10;
    return length > 80 ? 11 : 12;
}

bool CSubmitSuccessState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    SetFrame(kFrameSet, kFrame);
    if (!InitBox(id, p1, p2, p3))
        return false;
    // Set after InitBox, since making the framework's buttons can claim Enter and Esc. Esc needs
    // its own command here because the box has no Cancel button.
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;
    return true;
}

bool CSubmitSuccessState::CreateControls()
{
    // The base's CreateControls is not called: both buttons are placed by hand, 130 to either side
    // of the centre.
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    const int y = m_nCenterY + kButtonsBelow;
    AddButton(1, m_nCenterX - kButtonsApart, y, CMD_COPY_SHARE_TEXT, "GAME_BUTTONS_COPYTOCLIPBOARD");
    AddButton(2, m_nCenterX + kButtonsApart, y, CMD_BOX_OK, "GAME_BUTTONS_OK");
    m_bControlsMade = true;
    return true;
}

bool CSubmitSuccessState::DrawBox(bool redraw)
{
    if (!DrawFrame(redraw))
        return false;
    // During a fade the texts go onto the box picture, if there is one, so that they fade together
    // with the frame.
    CDirSurf* surface = IsFading() && g_pBoxStatic ? g_pBoxStatic : GetWorkSurface();
    if (surface) {
        CTextBox link;
        link.Init(surface, &g_ZubText);
        link.SetFace("TAHOMA");
        link.SetSize(SharedLinkTextSize(std::strlen(g_szLink)));
        link.SetColor(kBlueR, kBlueG, kBlueB);
        link.SetOpacity(255);
        link.SetShadowOpacity(31);
        link.SetShadowOffset(0, 0);
        link.SetRect(90, m_nCenterY - 40, 710, m_nCenterY - 20);
        link.SetClip(true);
        link.Draw(g_szLink);
        m_Layer.DrawTextColored(surface, g_szTicket, 90, m_nCenterY + 60, 710, m_nCenterY + 90, 22, 0, 0, "TAHOMA",
                                &g_ZubText, 255, 31, kBlueR, kBlueG, kBlueB);
    }
    return DrawControls(redraw);
}

bool CSubmitSuccessState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_OK:
    case CMD_BOX_CANCEL:
        Close(commandId);
        return true;
    case CMD_COPY_SHARE_TEXT:
        // The sound confirms a copy that worked; either way the box stays open, so the player can
        // copy again.
        if (SetClipboardText(g_szClipboard))
            PlayGoodSound();
        return true;
    default:
        return false;
    }
}
