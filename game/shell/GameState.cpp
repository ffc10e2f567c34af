// The screen base: the state's archive folder and its resources.
#include "game/shell/GameState.h"

#include "game/shell/StateIds.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/rez/RezMgr.h"

CGameState::~CGameState() = default;

const char* CGameState::GetStateName() const
{
    return GetStateNameById(GetId());
}

bool CGameState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    Reset();
    if (!CState::Init(id, p1, p2, p3))
        return false;
    m_pFolder = g_RezMgr.IsOpen() ? g_RezMgr.FindDir(GetStateName()) : nullptr;
    if (!m_pFolder)
        DebugPrintf("WARNING - Can't get rez dir for %s state!\n", GetStateName());
    if (!(p3 & GSF_KEEP_RESOURCES_UNLOADED)) {
        LoadImages();
        LoadSounds();
        LoadAnis();
    }
    return true;
}

void CGameState::Term()
{
    if (g_EngineCore.IsReady() && !(GetP3() & GSF_KEEP_RESOURCES_LOADED)) {
        if (CSoundSetMgr* sounds = GetSoundSetMgr(g_EngineCore))
            sounds->RemoveByPrefix(GetStateName(), "_");
    }
    CState::Term();
}

void CGameState::Reset()
{
    m_pFolder = nullptr;
    m_sBackground.clear();
    CState::Reset();
}

bool CGameState::Update()
{
    Present();
    return true;
}

CRezDir* CGameState::FindSubFolder(const char* name) const
{
    return m_pFolder ? m_pFolder->FindDir(name) : nullptr;
}

int CGameState::LoadImages()
{
    if (!FindSubFolder("IMAGES")) {
        DebugPrintf("Images sub-folder not found for %s state. 0 image sets added\n", GetStateName());
        return 0;
    }
    return 0;
}

int CGameState::LoadSounds()
{
    CRezDir* folder = FindSubFolder("SOUNDS");
    if (!folder) {
        DebugPrintf("Sounds sub-folder not found for %s state. 0 sounds added\n", GetStateName());
        return 0;
    }
    CSoundSetMgr* sounds = GetSoundSetMgr(g_EngineCore);
    return sounds ? sounds->LoadDir(folder, GetStateName(), "_") : 0;
}

int CGameState::LoadAnis()
{
    if (!FindSubFolder("ANIS")) {
        DebugPrintf("Anis sub-folder not found for %s state. 0 anis added\n", GetStateName());
        return 0;
    }
    return 0;
}

bool CGameState::LoadBackground(const char* name, int, bool)
{
    if (!m_pFolder || !name || !*name)
        return false;
    return false;
}

void CGameState::Present() {}

bool CGameState::RecreateImageSets()
{
    if (m_bRecreating)
        return true;
    return true;
}

bool CGameState::RestoreImageSets()
{
    return true;
}

bool CGameState::Redraw(bool)
{
    return true;
}
