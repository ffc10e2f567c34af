// The screen base: the state's archive folder and its resources.
#include "game/shell/GameState.h"

#include "game/shell/StateIds.h"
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

int CGameState::LoadKind(const char* subFolder)
{
    if (!m_pFolder)
        return 0;
    CRezDir* folder = m_pFolder->FindDir(subFolder);
    if (!folder)
        return -1;
    return 0;
}

int CGameState::LoadImages()
{
    int count = LoadKind("IMAGES");
    if (count < 0) {
        DebugPrintf("Images sub-folder not found for %s state. 0 image sets added\n", GetStateName());
        return 0;
    }
    return count;
}

int CGameState::LoadSounds()
{
    int count = LoadKind("SOUNDS");
    if (count < 0) {
        DebugPrintf("Sounds sub-folder not found for %s state. 0 sounds added\n", GetStateName());
        return 0;
    }
    return count;
}

int CGameState::LoadAnis()
{
    int count = LoadKind("ANIS");
    if (count < 0) {
        DebugPrintf("Anis sub-folder not found for %s state. 0 anis added\n", GetStateName());
        return 0;
    }
    return count;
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
