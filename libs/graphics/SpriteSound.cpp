// Sprites and animations playing sounds (see SpriteSound.h).
#include "libs/graphics/SpriteSound.h"

#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/graphics/SpriteMgr.h"

CSoundItem* FindSpriteSound(const CEngineCore* pCore, const char* name)
{
    CSoundSetMgr* sounds = pCore && name ? GetSoundSetMgr(*pCore) : nullptr;
    return sounds ? sounds->GetItem(name) : nullptr;
}

std::string SpriteSoundName(const CEngineCore* pCore, const CSoundItem* pSound)
{
    CSoundSetMgr* sounds = pCore && pSound ? GetSoundSetMgr(*pCore) : nullptr;
    return sounds ? sounds->GetName(pSound) : std::string();
}

void PlaySoundAtPosition(CSoundItem* pSound, int x)
{
    if (pSound) pSound->PlayAtPosition(x, 0, 0, 0);
}

// Effects off, or the sound's minimum interval not yet over by the sprite
// clock: nothing; else it plays at the effects volume.
void PlayEffectThrottled(CSoundItem* pSound)
{
    if (!pSound || !g_bSoundOn || !pSound->GetSound() || !pSound->TakePlayTurn(g_nSpriteClock)) return;
    pSound->GetSound()->Play(g_nSoundEffectsVolume, 0, 0, false);
}
