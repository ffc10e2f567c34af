// One sound buffer of the manager with its play settings (CDSndBuffer), a
// voice that plays it (CDSndVoice), and a sound (CDSndSound): the primary
// buffer and its duplicate voices, least recently started first.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/dsound/DSound.h"

class CDSndMgr;
class CDSndSound;

class CDSndBuffer {
public:
    CDSndBuffer(CDSndMgr* mgr, IDirectSoundBuffer* buffer);
    virtual ~CDSndBuffer();
    CDSndBuffer(const CDSndBuffer&) = delete;
    CDSndBuffer& operator=(const CDSndBuffer&) = delete;

    int Stop();
    int IsPlaying();
    int SetLoop(bool loop);
    int Start();
    int SetVolume(LONG volume);
    int SetPan(LONG pan);
    LONG GetVolume() const { return m_nVolume; }
    LONG GetPan() const { return m_nPan; }
    int SetFrequency(DWORD hz);
    int SetVolumePercent(int percent);
    int GetVolumePercent() const;
    int SetPanPercent(int percent);
    int SetFrequencyPercent(int percent);
    int FadeVolume(int targetPercent, DWORD ms, bool stopAtEnd);
    // Volume, pan and frequency in percent on this very buffer, then start.
    int Play(int volumePercent, int panPercent, int frequencyPercent, bool loop);

    IDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
    CDSndMgr* GetMgr() const { return m_pMgr; }
    DWORD GetFrequency() const { return m_nFrequency; }
    DWORD GetBaseFrequency() const { return m_nBaseFrequency; }
    DWORD GetDurationMs() const { return m_nDurationMs; }
    DWORD GetSize() const { return m_nBytes; }
    DWORD GetBytesPerSec() const { return m_nBytesPerSec; }

protected:
    bool Ready() const;
    // Copies the size and rates of another buffer of the same samples.
    void CopyShape(const CDSndBuffer& other);
    void SetShape(const WAVEFORMATEX& format, DWORD bytes);

    IDirectSoundBuffer* m_pBuffer;
    CDSndMgr* m_pMgr;
    DWORD m_dwPlayFlags = 0;
    DWORD m_nBaseFrequency = 0;
    LONG m_nPan = 0;
    LONG m_nVolume = 0;
    DWORD m_nFrequency = 0;
    DWORD m_nDurationMs = 0;
    DWORD m_nBytes = 0;
    DWORD m_nBaseBytesPerSec = 0;
    DWORD m_nBytesPerSec = 0;
    DWORD m_dwCaps = 0;
};

class CDSndVoice : public CDSndBuffer {
public:
    CDSndVoice(CDSndMgr* mgr, IDirectSoundBuffer* buffer, CDSndSound* sound, bool reusable);

    bool IsReusable() const { return m_bReusable; }
    CDSndSound* GetSound() const { return m_pSound; }

private:
    friend class CDSndSound;
    bool m_bReusable;
    CDSndSound* m_pSound;  // the sound it belongs to (itself for a sound's own voice)
};

class CDSndSound : public CDSndVoice {
public:
    CDSndSound(CDSndMgr* mgr, IDirectSoundBuffer* buffer, const WAVEFORMATEX& format, DWORD bytes);
    ~CDSndSound() override;

    // Plays on a free voice (making one when all play).
    int Play(int volumePercent, int panPercent, int frequencyPercent, bool loop);
    CDSndVoice* GetFreeVoice();
    CDSndVoice* DuplicateVoice(bool reusable);
    void RemoveVoice(CDSndVoice* voice);
    // Copies PCM into the buffer, optionally reducing 16-bit samples to 8.
    bool Fill(const uint8_t* pcm, DWORD bytes, bool to8Bit);

    // Voices, least recently started first; the sound itself is one.
    const std::list<CDSndVoice*>& GetVoices() const { return m_Voices; }

private:
    std::list<CDSndVoice*> m_Voices;
    std::vector<std::unique_ptr<CDSndVoice>> m_Duplicates;
};
