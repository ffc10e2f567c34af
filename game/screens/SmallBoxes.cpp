// Opening the small boxes and making them by state id (see SmallBoxes.h).
#include "game/screens/SmallBoxes.h"

#include "game/screens/BoxCommands.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/GamePlayState.h"
#include "game/screens/LegalAgreeState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/NoCommState.h"
#include "game/screens/NoNetState.h"
#include "game/screens/RacingNameState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/OnlineBoxes.h"
#include "game/shell/WebLinks.h"
#include "game/shell/StateIds.h"

// Opens a small box by pushing its state id, and fills the tables that let others do so: the state
// factory's makers and the shell's hooks for online boxes. A box can be pushed only after its
// maker is registered.
bool OpenSmallBox(int stateId, bool dim)
{
    if (IsBoxUp())
        return false;
    // Written only after the check above, so a refused call leaves the parameters of the box
    // already up unchanged.
    g_BoxParams.m_bDim = dim;
    return g_StateMgr.PushState(stateId, 0, 0, 0);
}

namespace {
template <class Box>
CState* Make()
{
    // Each call makes a new object, so a reopened box starts from its member defaults.
    return new Box();
}
}  // namespace

void RegisterSmallBoxStates()
{
    g_StateMgr.RegisterStateMaker(STATE_CLAIMTICKET, Make<CClaimTicketState>);
    g_StateMgr.RegisterStateMaker(STATE_DICTIONARY, Make<CDictionaryState>);
    g_StateMgr.RegisterStateMaker(STATE_EMAILCAPTURE, Make<CEmailCaptureState>);
    g_StateMgr.RegisterStateMaker(STATE_GAMEPLAY, Make<CGamePlayState>);
    g_StateMgr.RegisterStateMaker(STATE_NETCHECK, Make<CNetCheckState>);
    g_StateMgr.RegisterStateMaker(STATE_NONET, Make<CNoNetState>);
    g_StateMgr.RegisterStateMaker(STATE_NOCOMM, Make<CNoCommState>);
    g_StateMgr.RegisterStateMaker(STATE_RACINGNAME, Make<CRacingNameState>);
    g_StateMgr.RegisterStateMaker(STATE_LEGALAGREE, Make<CLegalAgreeState>);
}

void ConnectOnlineBoxes()
{
    // The link is read when the box is opened, not when the hook is set, and goes in before the
    // box that shows it.
    g_OnlineBoxes.m_ShowNetCheck = [](bool dim) {
        SetNetCheckUrl(g_WebLinks.GetLink());
        return ShowNetCheck(dim);
    };
    g_OnlineBoxes.m_ShowNoNet = ShowNoNet;
    g_OnlineBoxes.m_ShowEmailCapture = ShowEmailCapture;
}
