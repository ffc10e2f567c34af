// The claim-ticket box (see ClaimTicketState.h).
#include "game/screens/ClaimTicketState.h"

#include <cstdio>

#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/StateIds.h"

namespace {
// Kept outside the state, so the ticket can still be read once the box has closed.
char g_szClaimTicket[CClaimTicketState::kTicketChars + 1] = "";
constexpr size_t kTypedLimit = 19;
constexpr int kFrame = 30;
}  // namespace

bool ShowClaimTicket(bool dim)
{
    return OpenSmallBox(STATE_CLAIMTICKET, dim);
}

const char* GetClaimTicket()
{
    return g_szClaimTicket;
}

void SetClaimTicketForTests(const char* ticket)
{
    std::snprintf(g_szClaimTicket, sizeof g_szClaimTicket, "%s", ticket ? ticket : "");
}

bool CClaimTicketState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(kFrame, CMD_BOX_SUBMIT, CMD_BOX_CANCEL, CMD_BOX_SUBMIT, CMD_BOX_CANCEL);
    // Typing stops at 19 characters, a shown caret included, while a paste may fill the 21 the
    // field holds; a ticket of 21 leaves no place for the caret. The field is added before Start
    // runs.
    AddField(kTicketChars, kTypedLimit, RECT{36, 140, 414, 163}, true).ShowCaret(g_nGameTime);
    return Start(id, p1, p2, p3);
}

bool CClaimTicketState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_BOX_SUBMIT:
        RemoveCarets();
        // The ticket is copied before the box closes and CMD_TICKET_ENTERED goes out, so whoever
        // handles that command finds it in place.
        std::snprintf(g_szClaimTicket, sizeof g_szClaimTicket, "%s", m_aFields[0].GetText().c_str());
        CloseWith(commandId, CMD_TICKET_ENTERED, 0);
        return true;
    case CMD_BOX_CANCEL:
        g_szClaimTicket[0] = '\0';
        RemoveCarets();
        Close(commandId);
        return true;
    case CMD_PASTE:
        Paste(kTicketChars);
        return true;
    default:
        return false;
    }
}
