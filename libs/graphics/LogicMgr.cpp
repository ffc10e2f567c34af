// The logic registry (see LogicMgr.h).
#include "libs/graphics/LogicMgr.h"

#include "libs/core/EngineCore.h"

// Keeps one owned template record per logic name and finds it again by name or by function.
// Pointers handed out stay owned by the registry and end when their name is registered again or
// the registry is cleared.
const CLogic* FindLogicTemplate(const CEngineCore* pCore, const char* name)
{
    const CLogicMgr* mgr = pCore ? pCore->GetManagerAs<CLogicMgr>(ENGINE_MGR_LOGICS) : nullptr;
    return mgr ? mgr->Find(name) : nullptr;
}

CLogic* CLogicMgr::Register(LogicFunction pfn, const char* name, uint32_t dwTemplateFlags)
{
    if (!name) return nullptr;
    auto logic = std::make_unique<CLogic>(m_pCore, m_nRegistered);
    // A null function is refused before the map is touched, so an earlier template of that name
    // stays.
    if (!logic->Init(pfn, dwTemplateFlags)) return nullptr;
    ++m_nRegistered;
    // A second registration replaces the first; the old template is freed
    // with it rather than left behind.
    auto& slot = m_Templates[name];
    slot = std::move(logic);
    return slot.get();
}

const CLogic* CLogicMgr::Find(const char* name) const
{
    auto it = name ? m_Templates.find(name) : m_Templates.end();
    return it == m_Templates.end() ? nullptr : it->second.get();
}

std::string CLogicMgr::FindName(const CLogic* pRecord) const
{
    if (!pRecord || !pRecord->m_pfnLogic) return std::string();
    // The map is sorted, so if several names share the function, the first in string order is
    // returned.
    for (const auto& [name, logic] : m_Templates)
        if (logic->m_pfnLogic == pRecord->m_pfnLogic) return name;
    return std::string();
}

void CLogicMgr::Clear()
{
    m_Templates.clear();
}
