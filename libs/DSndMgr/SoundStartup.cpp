// The factories and start-up steps of sound.
#include "libs/DSndMgr/SoundStartup.h"

#include <algorithm>

#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/rez/RezMgr.h"

namespace {
// Milliseconds that must pass before GAME_TILESTOP may sound again.
constexpr DWORD kTileStopInterval = 50;

CEngineObject* MakeSndMgr(CEngineCore& core) { return new CEngineSndMgr(&core); }
CEngineObject* MakeSoundSetMgr(CEngineCore& core) { return new CSoundSetMgr(&core); }
}  // namespace

void RegisterSoundManagers(CEngineCore& core)
{
    core.SetManagerFactory(ENGINE_MGR_SOUND, &MakeSndMgr);
    core.SetManagerFactory(ENGINE_MGR_SOUNDSETS, &MakeSoundSetMgr);
}

CEngineSndMgr* GetEngineSndMgr(const CEngineCore& core) { return core.GetManagerAs<CEngineSndMgr>(ENGINE_MGR_SOUND); }

CSoundSetMgr* GetSoundSetMgr(const CEngineCore& core) { return core.GetManagerAs<CSoundSetMgr>(ENGINE_MGR_SOUNDSETS); }

// Out-of-range volumes are clamped, so 130 becomes 100 and -5 becomes 0. The switch works one way:
// false leaves g_bSoundOn as it was.
void ApplySoundSettings(int effectsVolume, bool disableAllAudio)
{
    g_nSoundEffectsVolume = std::clamp(effectsVolume, 0, 100);
    if (disableAllAudio)
        g_bSoundOn = false;
}

bool AddSoundDecoder(const CEngineCore& core, CSoundDecoder* decoder)
{
    CSoundSetMgr* sets = GetSoundSetMgr(core);
    // Also false when the core holds no sound set manager.
    return sets && sets->RegisterDecoder(decoder);
}

int LoadGlobalSounds(const CEngineCore& core, CRezMgr& rez)
{
    CSoundSetMgr* sets = GetSoundSetMgr(core);
    CRezDir* dir = rez.FindDir("GAME_SOUNDS");
    // A missing manager and a missing folder both end here with 0.
    if (!sets || !dir) {
        DebugPrintf("No GAME_SOUNDS sub-dir found in the rez file\n");
        return 0;
    }
    // An item BUTTONCLICK in the top folder is held as GAME_BUTTONCLICK.
    const int count = sets->LoadDir(dir, "GAME", "_");
    DebugPrintf("Added %i global game sounds\n", count);
    // This has to follow LoadDir, which brings the item in. Without the item the interval is
    // skipped and the count still stands.
    if (CSoundItem* tileStop = sets->GetItem("GAME_TILESTOP"))
        tileStop->SetMinInterval(kTileStopInterval);
    return count;
}
