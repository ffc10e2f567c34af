// Click sounds of the controls (see GuiSound.h).
#include "libs/gui/GuiSound.h"

#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/graphics/SpriteSound.h"

// Forwards click sounds to the shared throttled effect player, and plays numbered sounds from a
// bank of borrowed pointers without that throttling.
void PlayGuiSoundByName(CSoundSetMgr* pSounds, const char* name)
{
    if (!pSounds || !name)
        return;
    PlayGuiSoundThrottled(pSounds->GetItem(name));
}

void PlayGuiSoundThrottled(CSoundItem* pSound)
{
    PlayEffectThrottled(pSound);
}

bool CZubGuiSoundBank::SetSound(int slot, CDSndSound* pSound)
{
    // Checked as a signed int before the cast; a negative slot would otherwise become a huge
    // index.
    if (slot < 0 || slot >= kSlots)
        return false;
    m_apSounds[static_cast<size_t>(slot)] = pSound;
    return true;
}

CDSndSound* CZubGuiSoundBank::GetSound(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_apSounds[static_cast<size_t>(slot)] : nullptr;
}

bool CZubGuiSoundBank::Play(int slot, int flags)
{
    CDSndSound* pSound = GetSound(slot);
    if (!pSound)
        return false;
    // Only bit 0 of flags is used, passed on as the last argument.
    pSound->Play(100, 0, 0, (flags & 1) != 0);
    return true;
}
