// The unload queue of stopped sounds.
#include "game/play/SoundQueue.h"

#include <cstring>

#include "game/play/Music.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"

CSoundQueue g_SoundQueue;

namespace {
bool IsHeld(const char* name)
{
    CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore);
    return sets && sets->FindLoaded(name);
}
}  // namespace

void CSoundQueue::Reset()
{
    m_nCount = 0;
    for (char* name : m_aszNames)
        name[0] = '\0';
}

bool CSoundQueue::Add(const char* name)
{
    if (!name || !name[0] || std::strlen(name) >= kNameSize || m_nCount >= kSlots || !IsHeld(name))
        return false;
    for (char* slot : m_aszNames) {
        if (!slot[0]) {
            std::strcpy(slot, name);
            ++m_nCount;
            return true;
        }
    }
    return false;
}

void CSoundQueue::Update()
{
    if (m_nCount == 0)
        return;
    for (char* slot : m_aszNames) {
        // A name queued twice, or a sound removed elsewhere, would otherwise
        // keep its slot for good and fill the queue.
        if (slot[0] && (UnloadSoundIfStopped(slot) || !IsHeld(slot))) {
            slot[0] = '\0';
            if (m_nCount > 0)
                --m_nCount;
        }
    }
}
