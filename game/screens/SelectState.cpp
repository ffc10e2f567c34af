// The mode-select screen.
#include "game/screens/SelectState.h"

#include "game/play/Music.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/screens/GetRacingState.h"
#include "game/screens/LevelState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/RacingNameState.h"
#include "game/screens/RunFacts.h"
#include "game/screens/TitleState.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"

namespace {
// Shows three image buttons and turns their commands into a new game, a box or the way back to the
// title. OnCommand is the hub: button presses and the answers of the boxes both arrive there. The
// main mode may pass through the start-level box, and racing goes through the name box and, for a
// name that is not local, the racing-data box. Each route that posts CMD_NEW_GAME from here sets
// g_nGameMode beforehand.
constexpr const char* kBackground = "Select";

struct CSelectButton {
    const char* imageSet;
    uint32_t id;
    int x, y;
    bool widened;
};

// The main-mode button is the one whose set is named for the duel.
constexpr CSelectButton kButtons[] = {
    {"SELECT_BUTTONS_WORDDUEL", CMD_SELECT_DUEL, 220, 415, true},
    {"SELECT_BUTTONS_LETTERRACING", CMD_SELECT_RACING, 580, 415, true},
    {"SELECT_BUTTONS_MAINMENU", CMD_SELECT_TITLE, 402, 541, false},
};

CZubGuiMgr g_SelectControls;

// The command a button posts: the main-mode button starts the main game.
uint32_t CommandOf(const CSelectButton& button)
{
    // The first button keeps the duel id as its own id but posts the main-game command, so no
    // button in the table posts CMD_SELECT_DUEL.
    return button.id == CMD_SELECT_DUEL ? CMD_SELECT_MAIN : button.id;
}
}  // namespace

bool ShouldOfferStartLevel(int mode)
{
    // Also guards the arrays below, which are then indexed only by the main and duel modes.
    if (mode != GM_MAIN && mode != GM_WORDDUEL)
        return false;
    // All three must hold. With a highest level of 4, two runs and one game of the mode, a start
    // level is offered; with one run it is not.
    return g_nMaxLevel[mode] > 1 && g_nNumRuns > 1 && g_nNumModeRuns[mode] > 0;
}

CSelectState::CSelectState() : CMenuScreen(g_SelectControls, kBackground) {}

CZubGuiMgr& CSelectState::Controls()
{
    return g_SelectControls;
}

void CSelectState::ClearControls()
{
    g_SelectControls.Clear();
}

bool CSelectState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    g_bGameRunning = false;
    CreateControls();
    // The letters are decoration: without a sprite manager or a sprite the screen still opens.
    if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
        if (CSprite* letters = sprites->CreateSpriteByLogicName(kDancingLettersId, 400, 42, 2000, "AniCycle", 0)) {
            letters->SetImageSetByName("SELECT_TAVDANCE", 1);
            letters->SetAnimationByName("GAME_CYCLE120", false);
        }
    // Painted before the wipe starts, so that the wipe has this screen to bring in.
    Redraw(false);
    WipeIn(500);
    return true;
}

void CSelectState::CreateControls()
{
    RestartControls();
    for (const CSelectButton& def : kButtons) {
        CZubGuiImageButton* button = AddButton(def.id, def.x, def.y, CommandOf(def), def.imageSet);
        // Grows the click area 20 to each side and 190 upwards, leaving the bottom alone: 120 to
        // 320 across and 390 to 440 down becomes 100 to 340 and 200 to 440.
        if (button && def.widened)
            button->SetRect(button->m_nLeft - kHitGrowSides, button->m_nTop - kHitGrowTop,
                            button->m_nRight + kHitGrowSides, button->m_nBottom, false);
    }
}

bool CSelectState::Leave(int nextId)
{
    // The music changes only on the way into play. The result is true for any next state, so
    // leaving is never refused here.
    if (g_EngineCore.IsReady() && nextId == STATE_PLAY)
        PlayNextMusic(3000);
    return true;
}

bool CSelectState::Resume(int)
{
    ShowAfterBox();
    return true;
}

bool CSelectState::Update()
{
    UpdateScreen();
    return true;
}

bool CSelectState::OnCommand(int, int commandId, LPARAM)
{
    // This first switch sorts out unknown commands and decides which ones get the two frames; the
    // second one acts. A cancelled box gets its frames and then needs no action.
    switch (commandId) {
    case CMD_SELECT_MAIN:
    case CMD_SELECT_DUEL:
    case CMD_SELECT_RACING:
    case CMD_SELECT_TITLE:
    case CMD_OPTIONS:
    case CMD_BOX_CANCEL:
        // Two frames first, so that the released button is drawn.
        Update();
        Update();
        break;
    case CMD_RACING_NAME_CONFIRMED:
    case CMD_RACING_DATA_READY:
    case CMD_HELP:
        break;
    default:
        return false;
    }
    switch (commandId) {
    case CMD_SELECT_MAIN:
        StartMode(GM_MAIN);
        break;
    case CMD_SELECT_DUEL:
        StartMode(GM_WORDDUEL);
        break;
    case CMD_SELECT_RACING:
        g_nGameMode = GM_RACING;
        // Only asks for the name; the race goes on when CMD_RACING_NAME_CONFIRMED arrives.
        ShowRacingName(true);
        break;
    case CMD_RACING_NAME_CONFIRMED:
        StartRacing();
        break;
    case CMD_RACING_DATA_READY:
        g_nGameMode = GM_RACING;
        PostCommand(CMD_NEW_GAME);
        break;
    case CMD_SELECT_TITLE:
        PostCommand(CMD_TITLE);
        break;
    case CMD_OPTIONS:
        ShowOptions(true);
        break;
    case CMD_HELP:
        ShowMessageBoxRes(BOX_CONTEXT_NOTICE, "GAME_MESSAGEBOXHEADERS_DEFAULT", kSelectHelpStringId, CMD_BOX_OK, 0,
                          0, 0, true, 15, true);
        break;
    default:
        break;
    }
    return true;
}

void CSelectState::StartMode(int mode)
{
    // Set before the branch, so that it is in place for both the level box and a direct start.
    g_nGameMode = mode;
    if (ShouldOfferStartLevel(mode))
        ShowLevel(true);
    else
        PostCommand(CMD_NEW_GAME);
}

void CSelectState::StartRacing()
{
    // A local name needs no opponents from the server and starts at once. Otherwise the mode is
    // set again when CMD_RACING_DATA_READY comes in.
    if (IsLocalRacingName(g_szRacingName)) {
        g_nGameMode = GM_RACING;
        PostCommand(CMD_NEW_GAME);
    } else {
        // The racers come from the racing server; the box answers 44035 once they are in.
        ShowGetRacing(true);
    }
}

bool CSelectState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    // Other keys are reported as not handled.
    if (virtualKey != VK_ESCAPE && virtualKey != VK_BACK)
        return false;
    PostCommand(CMD_TITLE);
    return true;
}

bool CSelectState::Redraw(bool)
{
    DrawScreen();
    return true;
}
