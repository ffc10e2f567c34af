// The sound-buffer interface the engine's sound manager is written against:
// a sound object that makes static PCM buffers and duplicates of them, each
// with its own position, volume (hundredths of a decibel), pan and
// frequency. Everything is mixed in software (SoftMixer.h) and played
// through SDL's audio device; without a device every call still succeeds.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/Win32Types.h"

#pragma pack(push, 1)
// The 18-byte wave format record, as stored in a WAVE file's "fmt " chunk.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
using LPWAVEFORMATEX = WAVEFORMATEX*;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    const WAVEFORMATEX* lpwfxFormat;
};

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
};

// Buffer capability flags.
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x8;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 100000;

// Result codes. Only their being distinct and negative matters here.
constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT MakeDSoundError(DWORD code) { return static_cast<HRESULT>(0x80DA0000u | code); }
constexpr HRESULT DSERR_ALLOCATED = MakeDSoundError(10);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeDSoundError(30);
constexpr HRESULT DSERR_INVALIDCALL = MakeDSoundError(50);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeDSoundError(70);
constexpr HRESULT DSERR_BADFORMAT = MakeDSoundError(100);
constexpr HRESULT DSERR_UNSUPPORTED = MakeDSoundError(120);
constexpr HRESULT DSERR_NODRIVER = MakeDSoundError(140);
constexpr HRESULT DSERR_NOAGGREGATION = MakeDSoundError(160);
constexpr HRESULT DSERR_BUFFERLOST = MakeDSoundError(180);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = MakeDSoundError(200);

class CSoftMixer;
class CMixVoice;
class IAudioOutput;
struct CMixSamples;

// One static buffer or a duplicate of one; duplicates share the samples.
class IDirectSoundBuffer {
public:
    ULONG AddRef();
    ULONG Release();

    HRESULT GetCaps(DSBCAPS* caps);
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags);
    HRESULT Stop();
    HRESULT GetStatus(DWORD* status);
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor);
    HRESULT SetCurrentPosition(DWORD bytes);
    HRESULT SetVolume(LONG volume);
    HRESULT GetVolume(LONG* volume);
    HRESULT SetPan(LONG pan);
    HRESULT GetPan(LONG* pan);
    HRESULT SetFrequency(DWORD hz);
    HRESULT GetFrequency(DWORD* hz);
    // Hands out the bytes to write (in one or two pieces when the range
    // wraps); they reach the mixer at Unlock.
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);

private:
    friend class IDirectSound;
    IDirectSoundBuffer(std::shared_ptr<CSoftMixer> mixer, std::shared_ptr<IAudioOutput> output,
                       std::shared_ptr<CMixSamples> samples, DWORD flags);
    ~IDirectSoundBuffer();
    void Sync();
    HRESULT SetVolumeAndPan(DWORD control, LONG value, LONG low, LONG high, LONG& field);

    ULONG m_nRefs = 1;
    std::shared_ptr<CSoftMixer> m_pMixer;
    std::shared_ptr<IAudioOutput> m_pOutput;
    std::shared_ptr<CMixSamples> m_pSamples;
    CMixVoice* m_pVoice = nullptr;  // owned by the mixer's voice list
    DWORD m_dwFlags = 0;
    LONG m_nVolume = 0;
    LONG m_nPan = 0;
    DWORD m_nFrequency = 0;
    std::vector<uint8_t> m_Staging;  // what Lock handed out
    DWORD m_nLockOffset = 0;
};
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

class IDirectSound {
public:
    ULONG AddRef();
    ULONG Release();

    HRESULT SetCooperativeLevel(HWND window, DWORD level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer);
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate);

private:
    friend HRESULT DirectSoundCreate(const void* device, IDirectSound** sound, void* outer);
    IDirectSound();
    ~IDirectSound();

    ULONG m_nRefs = 1;
    std::shared_ptr<CSoftMixer> m_pMixer;
    std::shared_ptr<IAudioOutput> m_pOutput;
};
using LPDIRECTSOUND = IDirectSound*;

// Opens the default device (a null device = the default). Succeeds without
// an audio device too: then nothing is heard, but buffers still play to
// their end on the program's clock.
HRESULT DirectSoundCreate(const void* device, IDirectSound** sound, void* outer);

// The rate and layout of what the mixer produces: 16-bit stereo.
constexpr DWORD kMixerOutputRate = 44100;
