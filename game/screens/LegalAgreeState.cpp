// The agreement box (see LegalAgreeState.h).
#include "game/screens/LegalAgreeState.h"

#include "game/screens/BoxCommands.h"
#include "game/shell/Commands.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"

namespace {
// Runs a box whose check box sets a flag and whose buttons close it and post the result.
// ShowLegalAgree must store the kind before the state opens, since Init picks the frame from it
// and OnCommand picks the option and the posted command.
int g_nLegalKind = LEGAL_SHARE;
bool g_bLegalAgreed = false;

constexpr int kShareFrame = 33, kClaimFrame = 34;
constexpr CCheckBoxPlace kCheck{34, 197, 290, CMD_LEGAL_AGREED_OFF, CMD_LEGAL_AGREED_ON};
}  // namespace

bool ShowLegalAgree(int kind, bool dim)
{
    // Cleared before opening, so a tick left from an earlier box cannot count for this one.
    g_bLegalAgreed = false;
    g_nLegalKind = kind == LEGAL_CLAIM ? LEGAL_CLAIM : LEGAL_SHARE;
    return OpenSmallBox(STATE_LEGALAGREE, dim);
}

bool IsLegalAgreed()
{
    return g_bLegalAgreed;
}

bool CLegalAgreeState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    ConfigureBox(g_nLegalKind == LEGAL_CLAIM ? kClaimFrame : kShareFrame, LEGAL_AGREED, CMD_BOX_CANCEL, LEGAL_AGREED,
                 CMD_BOX_CANCEL);
    SetCheckBox(kCheck);
    return Start(id, p1, p2, p3);
}

bool CLegalAgreeState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_LEGAL_AGREED_OFF:
    case CMD_LEGAL_AGREED_ON:
        g_bLegalAgreed = commandId == CMD_LEGAL_AGREED_ON;
        return true;
    case LEGAL_AGREED:
        // Without the tick, Agree still closes the box and posts, but no option is recorded;
        // IsLegalAgreed tells the two cases apart.
        if (g_bLegalAgreed) {
            (g_nLegalKind == LEGAL_CLAIM ? g_bSkipClaimAgree : g_bSkipShareAgree) = true;
            MarkSettingsChanged();
        }
        break;
    case CMD_BOX_CANCEL:
        break;
    default:
        return false;
    }
    CloseWith(commandId, g_nLegalKind == LEGAL_CLAIM ? CMD_AGREED_CLAIM : CMD_AGREED_SHARE, commandId);
    return true;
}
