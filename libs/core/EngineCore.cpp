/*
 * Runs the engine's managers from creation to deletion through one array of slots that the core
 * owns. Init calls Term, stores the start-up values, lets the factories fill the slots, and only
 * then starts the managers, with display and sound last. A failed step goes through Fail, which
 * keeps the first error code, and ends Init. The mode switches change ENGINE_WINDOWED and leave
 * the work on window and display to the IEngineScreenModes object.
 */
#include "libs/core/EngineCore.h"

#include "libs/core/LogFile.h"

CEngineCore g_EngineCore;

namespace {
// Indexed by EEngineManager, so the names must stay in the order of that enum.
const char* const kManagerNames[ENGINE_MGR_COUNT] = {
    "display", "sprite", "object", "image-set", "logic", "palette",
    "level", "sound-set", "animation", "DirectDraw", "sound",
};

// The level's own flag that ENGINE_LEVEL_FLAG sets at start-up.
constexpr uint32_t kLevelStartFlag = 0x4;

// The order in which Term deletes the managers.
const EEngineManager kDeleteOrder[] = {
    ENGINE_MGR_LEVEL, ENGINE_MGR_SOUNDSETS, ENGINE_MGR_SOUND, ENGINE_MGR_DISPLAY,
    ENGINE_MGR_SPRITES, ENGINE_MGR_OBJECTS, ENGINE_MGR_IMAGESETS, ENGINE_MGR_LOGICS,
    ENGINE_MGR_PALETTES, ENGINE_MGR_ANIS, ENGINE_MGR_DDRAW,
};
}  // namespace

CEngineCore::~CEngineCore()
{
    // In a destructor this call reaches this class's Term, not a derived override.
    Term();
}

void CEngineCore::SetManagerFactory(EEngineManager slot, EngineManagerFactory factory)
{
    // Takes effect at the next Init, and Term leaves the factories in place.
    if (slot >= 0 && slot < ENGINE_MGR_COUNT)
        m_apfnFactories[slot] = factory;
}

CEngineObject* CEngineCore::GetManager(EEngineManager slot) const
{
    return (slot >= 0 && slot < ENGINE_MGR_COUNT) ? m_apManagers[slot] : nullptr;
}

bool CEngineCore::IsReady() const
{
    const EEngineManager required[] = {ENGINE_MGR_DISPLAY, ENGINE_MGR_SPRITES, ENGINE_MGR_OBJECTS,
                                       ENGINE_MGR_IMAGESETS, ENGINE_MGR_LOGICS, ENGINE_MGR_LEVEL};
    for (EEngineManager slot : required)
        if (!m_apManagers[slot])
            return false;
    // Comes after the loop, which has ruled out an empty display slot.
    return m_apManagers[ENGINE_MGR_DISPLAY]->IsValid();
}

bool CEngineCore::Fail(int errorCode)
{
    // Nothing here resets the code: after a 1003, a later Init that fails with 1008 still reports
    // 1003.
    if (m_nErrorCode == ENGINE_ERROR_NONE)
        m_nErrorCode = errorCode;
    return false;
}

bool CEngineCore::StartManager(EEngineManager slot, int errorCode)
{
    CEngineObject* manager = m_apManagers[slot];
    if (IsMissing(slot))
        return Fail(errorCode);
    if (!manager) {
        DebugPrintf("CEngineCore::Init - no %s manager to start\n", kManagerNames[slot]);
        return true;
    }
    // A manager that fails stays in its slot until the next Term.
    return manager->Init() || Fail(errorCode);
}

bool CEngineCore::StartSound()
{
    CEngineObject*& sound = m_apManagers[ENGINE_MGR_SOUND];
    if (IsMissing(ENGINE_MGR_SOUND)) {
        // As a sound start-up that failed.
        if (HasFlag(ENGINE_SOUND_REQUIRED))
            return Fail(ENGINE_ERROR_SOUND);
    } else if (!sound) {
        DebugPrintf("CEngineCore::Init - no sound manager to start\n");
    } else if (!sound->Init()) {
        // Empties the slot so that GetManager gives null when start-up goes on without sound.
        DeleteManager(ENGINE_MGR_SOUND);
        if (HasFlag(ENGINE_SOUND_REQUIRED))
            return Fail(ENGINE_ERROR_SOUND);
    } else if (HasFlag(ENGINE_NO_SOUND)) {
        DeleteManager(ENGINE_MGR_SOUND);
    }
    // Also reached with an empty sound slot, so the sound sets may start without a sound manager.
    return StartManager(ENGINE_MGR_SOUNDSETS, ENGINE_ERROR_SOUNDSETS);
}

bool CEngineCore::Init(HWND window, int width, int height, int depth, uint32_t flags)
{
    // Tested before Term, so a null window leaves a running engine as it was.
    if (!window)
        return false;
    // This also clears the restore handler and the load-progress callback, so one set before Init
    // is lost.
    Term();
    m_nRequestedDepth = depth;
    m_nFlags = flags;
    m_hWindow = window;
    m_nWidth = width;
    m_nHeight = height;
    m_bBusy = true;
    if (m_pScreenModes) {
        m_pScreenModes->Attach(*this);
        m_bScreenAttached = true;
    }

    // All managers are created before the first one starts, so an Init can look up managers that
    // start later.
    for (int slot = 0; slot < ENGINE_MGR_COUNT; ++slot)
        if (m_apfnFactories[slot])
            m_apManagers[slot] = m_apfnFactories[slot](*this);

    const struct { EEngineManager slot; int error; } steps[] = {
        {ENGINE_MGR_SPRITES, ENGINE_ERROR_SPRITES}, {ENGINE_MGR_OBJECTS, ENGINE_ERROR_OBJECTS},
        {ENGINE_MGR_IMAGESETS, ENGINE_ERROR_IMAGESETS}, {ENGINE_MGR_LOGICS, ENGINE_ERROR_LOGICS},
        {ENGINE_MGR_PALETTES, ENGINE_ERROR_PALETTES}, {ENGINE_MGR_ANIS, ENGINE_ERROR_ANIS},
        {ENGINE_MGR_LEVEL, ENGINE_ERROR_LEVEL},
    };
    for (const auto& step : steps)
        if (!StartManager(step.slot, step.error))
            return false;
    if (CEngineObject* level = m_apManagers[ENGINE_MGR_LEVEL]; level && HasFlag(ENGINE_LEVEL_FLAG))
        level->SetFlags(level->GetFlags() | kLevelStartFlag);
    // The display is made through the DirectDraw manager.
    if (IsMissing(ENGINE_MGR_DDRAW) || !StartManager(ENGINE_MGR_DISPLAY, ENGINE_ERROR_DISPLAY))
        return Fail(ENGINE_ERROR_DISPLAY);
    if (!StartSound())
        return false;
    m_bBusy = false;
    return true;
}

void CEngineCore::DeleteManager(EEngineManager slot)
{
    delete m_apManagers[slot];
    m_apManagers[slot] = nullptr;
}

void CEngineCore::Term()
{
    // Goes first, so no manager finds the handler in the core while it is being deleted.
    SetRestoreHandler(nullptr);
    for (EEngineManager slot : kDeleteOrder)
        DeleteManager(slot);
    if (m_pScreenModes && m_bScreenAttached)
        m_pScreenModes->Detach(*this);
    m_bScreenAttached = false;
    m_pfnLoadProgress = nullptr;
}

bool CEngineCore::SetWindowed()
{
    if (IsWindowed())
        return true;
    if (!m_pScreenModes)
        return false;
    // Restored afterwards, so a switch made while the core is already busy doesn't end that state.
    bool wasBusy = m_bBusy;
    m_bBusy = true;
    // Must precede ToWindowed: from here GetDisplayDepth gives 0, for example, instead of a
    // requested 16.
    m_nFlags |= ENGINE_WINDOWED;
    bool switched = m_pScreenModes->ToWindowed(*this);
    m_bBusy = wasBusy;
    return switched;
}

bool CEngineCore::SetFullScreen()
{
    if (!IsWindowed())
        return true;
    if (!m_pScreenModes)
        return false;
    bool wasBusy = m_bBusy;
    m_bBusy = true;
    m_nFlags &= ~static_cast<uint32_t>(ENGINE_WINDOWED);
    bool switched = m_pScreenModes->ToFullScreen(*this);
    m_bBusy = wasBusy;
    return switched;
}
