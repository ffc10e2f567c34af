// The game-play tips box (see GamePlayState.h).
#include "game/screens/GamePlayState.h"

#include <algorithm>

#include "game/play/PlayGlobals.h"
#include "game/play/SoundCues.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/BoxControls.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/rez/RezMgr.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
constexpr int kButtonSpacing = 151;
constexpr int kButtonRowFromBottom = 32;

struct CTipButton {
    const char* m_pszImageSet;
    int m_nId;
    int m_nCommand;
};
constexpr CTipButton kResume{"GAME_BUTTONS_TIPSRESUME", 1001, CMD_BOX_OK};
constexpr CTipButton kNext{"GAME_BUTTONS_TIPSNEXT", 1008, CMD_TIPS_NEXT};
constexpr CTipButton kDisable{"GAME_BUTTONS_TIPSDISABLE", 1007, CMD_TIPS_DISABLE};

CImageSetMgr* ImageSets()
{
    return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
}

// The word duel shows tip 1 whatever the shared tip number is, so tips seen in another mode do not
// move it.
int ShownTip(int gameMode)
{
    return gameMode == GM_WORDDUEL ? 1 : g_nTipNumber;
}
}  // namespace

bool ShowGamePlayTips(bool dim)
{
    return OpenSmallBox(STATE_GAMEPLAY, dim);
}

int GetCurrentGamePlayTip()
{
    return g_nTipNumber;
}

int GetHighestGamePlayTip()
{
    return g_nHighestTip;
}

// The current tip is held at 1 or above, while the highest one only rises: after tip 5, a call
// with 1 gives current 1 and highest 5.
void SetCurrentGamePlayTip(int tip)
{
    g_nTipNumber = std::max(tip, 1);
    g_nHighestTip = std::max(g_nHighestTip, g_nTipNumber);
}

bool GamePlayTipExists(int gameMode)
{
    const int tip = ShownTip(gameMode);
    // Closing tip 5 of the main mode leaves the number at 6, which is above the count of 5 and is
    // refused here without asking for a picture.
    if (tip > CGamePlayState::GetNumTips(gameMode))
        return false;
    CImageSetMgr* sets = ImageSets();
    const std::string set = CGamePlayState::GetTipImageName("GAME_TIPS", gameMode);
    return sets && g_RezMgr.IsOpen() &&
           sets->LoadFrameOnDemand(set.c_str(), tip, g_RezMgr.GetRootDir(),
                                   CGamePlayState::GetTipImageName("GAME_IMAGES_TIPS", gameMode).c_str()) != nullptr;
}

int CGamePlayState::GetNumTips(int gameMode)
{
    switch (gameMode) {
    case GM_MAIN:
        return 5;
    case GM_WORDDUEL:
    case GM_RACING:
        return 1;
    default:
        return 0;
    }
}

std::string CGamePlayState::GetTipImageName(const char* prefix, int gameMode)
{
    const char* suffix = gameMode == GM_MAIN ? "_TAVELORE"
                         : gameMode == GM_WORDDUEL ? "_WORDDUEL"
                         : gameMode == GM_RACING ? "_RACING"
                                                 : nullptr;
    return suffix ? std::string(prefix) + suffix : std::string();
}

// Sets the picture and m_bMoreTips together, as CreateControls reads the flag to decide on the
// Next button. In the main mode tip 4 still has a next one (4 < 5), tip 5 has not.
void CGamePlayState::LoadTip()
{
    const int tip = ShownTip(g_nGameMode);
    m_bMoreTips = g_nGameMode != GM_WORDDUEL && tip < GetNumTips(g_nGameMode);
    SetFrame(GetTipImageName("GAME_TIPS", g_nGameMode).c_str(), tip,
             GetTipImageName("GAME_IMAGES_TIPS", g_nGameMode).c_str());
}

void CGamePlayState::AdvanceTip()
{
    SetCurrentGamePlayTip(g_nTipNumber + 1);
}

// LoadTip comes before InitBox, so the frame and m_bMoreTips already belong to the current tip
// when the box is set up.
bool CGamePlayState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    g_nHighestTip = std::max(g_nHighestTip, g_nTipNumber);
    LoadTip();
    if (!InitBox(id, p1, p2, p3))
        return false;
    m_nEnterCommand = CMD_BOX_OK;
    m_nEscapeCommand = CMD_BOX_CANCEL;
    PlayGameplayTipSound();
    return true;
}

bool CGamePlayState::CreateControls()
{
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    const CTipButton* buttons[3];
    int count = 0;
    buttons[count++] = &kResume;
    if (m_bMoreTips)
        buttons[count++] = &kNext;
    if (!g_bNeverDoGameHints)
        buttons[count++] = &kDisable;
    const int middle = m_nFrameLeft + m_nFrameWidth / 2;
    // Centres the row on the frame. Three buttons start at middle - 151 and end at middle + 151;
    // two start at middle - 75, since 151 / 2 drops the half, and end at middle + 76.
    const int first = middle - (count - 1) * kButtonSpacing / 2;
    const int y = m_nFrameTop + m_nFrameHeight - kButtonRowFromBottom;
    for (int i = 0; i < count; ++i) {
        auto* button = new CMessageBoxButton();
        // A button that fails to load or to be added is deleted here and the others still go in;
        // after a successful add it must not be deleted here.
        if (!button->InitByName(buttons[i]->m_nId, first + i * kButtonSpacing, y, buttons[i]->m_nCommand,
                                &g_EngineCore, buttons[i]->m_pszImageSet, 0, GUI_CAN_HOVER) ||
            !m_Controls.AddControl(button, true))
            delete button;
    }
    m_bControlsMade = true;
    return true;
}

bool CGamePlayState::DrawBox(bool redraw)
{
    // The tip picture is the box: the frame drawing centres it and takes its size.
    if (!DrawFrame(redraw))
        return false;
    return DrawControls(redraw);
}

bool CGamePlayState::OnCommand(int, int commandId, LPARAM)
{
    switch (commandId) {
    case CMD_TIPS_DISABLE:
        // Turning tips off also closes the box, through the same path as Resume.
        g_bNeverDoGameHints = true;
        MarkSettingsChanged();
        [[fallthrough]];
    case CMD_BOX_OK:
    case CMD_BOX_CANCEL:
        // The tip number is shared by the modes, so a word duel, which does not use it, must leave
        // it alone.
        if (g_nGameMode != GM_WORDDUEL)
            AdvanceTip();
        CloseWith(commandId, CMD_TIPS_CLOSED, commandId);
        return true;
    case CMD_TIPS_NEXT:
        AdvanceTip();
        g_BoxParams.m_nPressedButton = commandId;
        LoadTip();
        // The set of buttons can change with the tip (from 4 to 5 the Next button goes), so the
        // controls are marked as not made before the full redraw.
        m_bControlsMade = false;
        Redraw(true);
        return true;
    default:
        return false;
    }
}

// Escape acts as Resume here. The command is posted, not called, so the box is closed only after
// this key has been handled; other keys are swallowed.
bool CGamePlayState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    if (virtualKey == VK_RETURN || virtualKey == VK_SPACE || virtualKey == VK_ESCAPE)
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_BOX_OK, g_BoxParams.m_nContext);
    return true;
}
