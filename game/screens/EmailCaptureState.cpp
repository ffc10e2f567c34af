// The e-mail box (see EmailCaptureState.h).
#include "game/screens/EmailCaptureState.h"

#include <cstdio>

#include "game/play/SoundCues.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"

namespace {
constexpr int kFrame = 7;
}  // namespace

bool ShowEmailCapture(bool dim)
{
    return OpenSmallBox(STATE_EMAILCAPTURE, dim);
}

bool CEmailCaptureState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kFrame, CMD_BOX_SUBMIT, CMD_BOX_NO_THANKS, CMD_BOX_SUBMIT, CMD_BOX_NO_THANKS);
    AddField(kAddressChars, kAddressChars, RECT{36, 140, 414, 163}, false).ShowCaret(g_nGameTime);
    return Start(id, p1, p2, p3);
}

// A valid address and No thanks both leave the switch by break and share the one CloseWith at the
// end; a rejected address and a paste return early, so the box stays open.
bool CEmailCaptureState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_SUBMIT: {
        RemoveCarets();
        const std::string address = m_aFields[0].GetText();
        if (!IsValidEmail(address.c_str())) {
            m_aFields[0].SetText("", 0);
            m_aFields[0].ShowCaret(g_nGameTime);
            RedrawFields();
            PlayDialogPopupSound();
            return true;
        }
        // The copy is bounded by the size of g_szEmail and ends with a zero, so an address too
        // long for the setting is cut, not written past its end.
        std::snprintf(g_szEmail, sizeof g_szEmail, "%s", address.c_str());
        MarkSettingsChanged();
        break;
    }
    // No thanks leaves g_szEmail as it was and marks no settings change.
    case CMD_BOX_NO_THANKS:
        RemoveCarets();
        break;
    case CMD_PASTE:
        Paste(kAddressChars);
        return true;
    default:
        return false;
    }
    CloseWith(commandId, CMD_EMAIL, commandId);
    return true;
}
