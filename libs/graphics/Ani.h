// One parsed animation item ("ANI"): frame records that step a sprite through
// its image set, move it and play sounds. Sound names are resolved when the
// item is parsed, through a lookup the caller gives (the sound-set manager).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

class CSoundItem;

// Record flags.
enum EAniFrameFlags {
    ANIF_UPDATES = 0x1,        // duration counted in updates, not ms
    ANIF_SOUNDS = 0x2,         // a sound list follows the record
    ANIF_SOUND_AT_SPRITE = 0x4,
    ANIF_SOUND_IF_VISIBLE = 0x8,
};

class CAniFrame {
public:
    int16_t m_nFlags = 0;
    int16_t m_nImageOp = 0;
    uint16_t m_nAdvance = 0xFFFF;  // read unsigned: unknown rules stay on the record
    int16_t m_nPositionOp = 0;
    int16_t m_nParam = 0;
    int16_t m_nDuration = 0;
    int16_t m_nValue = 0;
    int16_t m_nDx = 0;
    int16_t m_nDy = 0;
    int16_t m_nReserved = 0;
    std::vector<CSoundItem*> m_Sounds;  // a name not found is a null entry
};

class CAni {
public:
    using SoundLookup = std::function<CSoundItem*(const std::string& name)>;

    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kRecordSize = 20;
    static constexpr size_t kMaxSoundName = 127;
    static constexpr int kMsPerUpdate = 22;

    // Parses a whole item; every read is bounded by nSize. False for a
    // truncated or inconsistent item, which leaves the animation empty.
    bool Load(const SoundLookup& lookup, const BYTE* pData, size_t nSize, DWORD dwFlags);

    DWORD GetFlags() const { return m_dwFlags; }
    int GetFrameCount() const { return static_cast<int>(m_Frames.size()); }
    const CAniFrame* GetFrame(int i) const
    {
        return i >= 0 && i < GetFrameCount() ? &m_Frames[static_cast<size_t>(i)] : nullptr;
    }
    const std::string& GetImageSetName() const { return m_sImageSetName; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float f) { m_fSpeed = f; }
    int GetTotalDuration() const { return m_nTotalDuration; }

private:
    void Clear();

    DWORD m_dwFlags = 0;
    std::vector<CAniFrame> m_Frames;
    std::string m_sImageSetName;  // kept, not used by the player
    float m_fSpeed = 1.0f;
    int m_nTotalDuration = 0;
};
