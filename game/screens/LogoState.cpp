// The maker's logo screen and its step table.
#include "game/screens/LogoState.h"

#include "game/play/SoundCues.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Globals.h"
#include "game/shell/SpriteQueries.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/win32/Messages.h"

namespace {
// Runs a timed sequence over a logo picture: each step acts, then sets the next step and the wait
// before it. Update counts the wait down by the frame time, runs a step when it is over, and
// presents every time. The last step posts the state change and parks the sequence at step 0,
// which does nothing.
constexpr int kLastStep = 9;
constexpr int kSpriteDepth = 100;

void CreateLogoSprite(ELogoSprite type, const char* logic)
{
    // Position 0, 0 is provisional: the logic moves the sprite to its place and sets its images on
    // its first run.
    if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
        sprites->CreateSpriteByLogicName(type, 0, 0, kSpriteDepth, logic, 0);
}

int NextStateAfterLogo()
{
    return g_BuildKeys.m_bDoLogo2 ? STATE_LOGO2 : STATE_AFTER_INTRO;
}
}  // namespace

CLogoState::CLogoState() : CIntroScreen("Logo", STATE_AFTER_INTRO) {}

bool CLogoState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    ShowScreenPicture(*this, GetBackground(), true);
    m_nStep = 1;
    m_nWait = 0;
    HideCursorInFullScreen();
    // Replaces the constructor's default target, so a skip and the last step both follow the build
    // key.
    SetNextState(NextStateAfterLogo());
    return true;
}

void CLogoState::Term()
{
    CGameState::Term();
    if (g_EngineCore.IsReady())
        if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
            sprites->DeleteAll();
    Reset();
}

bool CLogoState::Update()
{
    UpdateSteps();
    CGameState::Present();
    return true;
}

void CLogoState::UpdateSteps()
{
    if (m_nWait > 0) {
        // With 10 ms left and a frame of 16, the wait reaches -6, is set to 0 and the step runs in
        // this call. The extra 6 ms are not taken off the next wait.
        m_nWait -= static_cast<int>(g_nFrameTime);
        if (m_nWait > 0)
            return;
        m_nWait = 0;
    }
    RunStep();
}

void CLogoState::RunStep()
{
    // Step: its action, then the step after it and the wait before that one.
    switch (m_nStep) {
    case 1:
        m_nStep = 2, m_nWait = 1500;
        break;
    case 2:
        PlaySoundNamed("LOGO_DRUMS");
        CreateLogoSprite(LOGO_SPRITE_BALL, "LogoBallLogic");
        m_nStep = 3, m_nWait = 1300;
        break;
    case 3:
        RemoveSpritesById(LOGO_SPRITE_BALL, false);
        m_nStep = 4, m_nWait = 50;
        break;
    case 4:
        CreateLogoSprite(LOGO_SPRITE_STAR, "LogoStarLogic");
        PlaySoundNamed("LOGO_SYMBAL");
        m_nStep = 5, m_nWait = 700;
        break;
    case 5:
        if (g_BuildKeys.m_bDoZubraneLogoUrl)
            CreateLogoSprite(LOGO_SPRITE_URL, "LogoUrlLogic");
        m_nStep = 6, m_nWait = 1500;
        break;
    case 6:
        RemoveSpritesById(LOGO_SPRITE_STAR, false);
        // Steps 7 and 8 have no case, so the sequence must jump from 6 to the last step.
        m_nStep = kLastStep, m_nWait = 4000;
        break;
    case kLastStep:
        // Once: the screen changes when the command comes back.
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_SET_STATE, GetNextState());
        m_nStep = 0;
        break;
    default:
        break;
    }
}
