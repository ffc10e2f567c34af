// The queue of sounds to unload once they have stopped: music that fades out
// is queued, and the game manager's frame unloads each queued sound in the
// first frame after it falls silent. Ten names at most.
#pragma once

class CSoundQueue {
public:
    static constexpr int kSlots = 10;
    static constexpr int kNameSize = 100;

    CSoundQueue() { Reset(); }

    // Empties every slot (nothing is unloaded).
    void Reset();
    // Queues a sound the sound set holds; refused for an empty name, a name
    // that does not fit a slot, a full queue or a sound that is not held.
    bool Add(const char* name);
    // Unloads every queued sound that has stopped and frees its slot; a slot
    // whose sound is gone already is freed as well.
    void Update();

    int GetCount() const { return m_nCount; }
    // The queued name of a slot, "" when free.
    const char* GetName(int slot) const { return slot >= 0 && slot < kSlots ? m_aszNames[slot] : ""; }

private:
    int m_nCount = 0;
    char m_aszNames[kSlots][kNameSize];
};

extern CSoundQueue g_SoundQueue;
