// One named sound of the sound set manager: the decoded sound, when there
// is one, with its play bookkeeping (last play, minimum interval between
// plays, category bits: 2 marks music).
#pragma once
#include <cstdint>

#include "libs/core/EngineObject.h"
#include "platform/win32/Win32Types.h"

class CDSndMgr;
class CDSndSound;
class CRezItem;
class CSoundDecoder;

// Category bit of the music tracks.
constexpr uint32_t kSoundCategoryMusic = 2;

class CSoundItem : public CEngineObject {
public:
    CSoundItem(CEngineCore* core, uint32_t id) : CEngineObject(core, id, 0) {}
    ~CSoundItem() override;
    CSoundItem(const CSoundItem&) = delete;
    CSoundItem& operator=(const CSoundItem&) = delete;

    // Holds a sound.
    bool IsValid() const override { return m_pSound != nullptr; }
    // Releases the sound and clears the category bits.
    void Reset() override;

    // Decodes an archive item into a sound: WAVE data itself, other types
    // through the decoder. False when nothing could be made.
    bool LoadWave(CRezItem* item);
    bool LoadWithDecoder(CRezItem* item, CSoundDecoder& decoder);

    // Plays panned by a screen position; values below 1 take the defaults
    // (the screen's centre, 4 screens of range, a third of a screen to pan
    // fully).
    void PlayAtPosition(int x, int centre, int range, int divisor);
    // The minimum-interval rule of the callers: false while less than the
    // interval has passed since the last play; else now becomes the last
    // play time.
    bool TakePlayTurn(DWORD now);

    CDSndSound* GetSound() const { return m_pSound; }
    DWORD GetLastPlayTime() const { return m_nLastPlayTime; }
    DWORD GetMinInterval() const { return m_nMinInterval; }
    void SetMinInterval(DWORD ms) { m_nMinInterval = ms; }
    uint32_t GetCategory() const { return m_nCategory; }
    void SetCategory(uint32_t category) { m_nCategory = category; }

private:
    CDSndMgr* SoundMgr() const;

    CDSndSound* m_pSound = nullptr;  // owned by the sound manager
    DWORD m_nLastPlayTime = 0;
    DWORD m_nMinInterval = 0;
    uint32_t m_nCategory = 0;
};
