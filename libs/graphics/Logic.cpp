// Logic records (see Logic.h).
#include "libs/graphics/Logic.h"

#include "libs/core/EngineCore.h"

// Sets up and clears a logic record and decides each frame whether its function is held back.
// ShouldSkip uses up the wait first and only then counts skipped frames.
void CLogic::Free()
{
    m_pfnLogic = nullptr;
    m_pBuffer.reset();
    m_nBufferSize = 0;
    m_pOwnedObject.reset();
    m_pLinked = nullptr;
}

bool CLogic::Init(LogicFunction pfn, uint32_t dwTemplateFlags)
{
    m_pfnLogic = pfn;
    m_dwTemplateFlags = dwTemplateFlags;
    m_nState = LOGIC_STATE_NEW;
    m_nWait = 0;
    m_nSkip = 0;
    return pfn != nullptr;
}

bool CLogic::Wait(uint32_t nElapsed)
{
    if (m_nWait == 0) return false;
    if (nElapsed > 100 && m_pCore && m_pCore->HasFlag(ENGINE_CAP_LOGIC_TIME)) nElapsed = 100;
    // With a wait of 50, 16 ms leave 34; 60 ms end it and the surplus 10 are dropped. A negative
    // wait ends at once.
    if (nElapsed < static_cast<uint32_t>(m_nWait < 0 ? 0 : m_nWait)) {
        m_nWait -= static_cast<int>(nElapsed);
        return true;
    }
    m_nWait = 0;
    return false;
}

bool CLogic::ShouldSkip(uint32_t nElapsed)
{
    if (Wait(nElapsed)) return true;
    if (m_nSkip > 0) {
        --m_nSkip;
        return true;
    }
    return false;
}
