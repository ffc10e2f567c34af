// Click sounds of the controls: the named sound of the sound-set manager,
// throttled by the sprite clock and the sound's minimum interval, and the
// optional bank of numbered sounds a control list can be given.
// Depends on libs/DSndMgr (sounds) and libs/graphics (the throttled player).
#pragma once
#include <array>

class CDSndSound;
class CSoundItem;
class CSoundSetMgr;

// Nothing when there is no manager or it holds no such sound.
void PlayGuiSoundByName(CSoundSetMgr* pSounds, const char* name);
// Nothing while effects are off or within the sound's minimum interval
// (by g_nSpriteClock); else it plays at the effects volume.
void PlayGuiSoundThrottled(CSoundItem* pSound);

// Up to 256 numbered sounds (borrowed); a playing one plays again on one of
// its extra voices.
class CZubGuiSoundBank {
public:
    static constexpr int kSlots = 256;

    bool SetSound(int slot, CDSndSound* pSound);
    CDSndSound* GetSound(int slot) const;
    // False for a slot outside the bank or without a sound.
    bool Play(int slot, int flags);

private:
    std::array<CDSndSound*, kSlots> m_apSounds{};
};
