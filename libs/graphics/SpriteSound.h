// How sprites reach the sound library: a sound by name for CSprite and the
// two ways an animation record plays one (at the sprite's x position, or as
// a throttled effect timed by the sprite clock).
#pragma once
#include <string>

class CEngineCore;
class CSoundItem;

CSoundItem* FindSpriteSound(const CEngineCore* pCore, const char* name);
// The name the sound is held under, empty when none.
std::string SpriteSoundName(const CEngineCore* pCore, const CSoundItem* pSound);
void PlaySoundAtPosition(CSoundItem* pSound, int x);
void PlayEffectThrottled(CSoundItem* pSound);
