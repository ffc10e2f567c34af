// Buffers, voices and sounds of the sound manager. Each setter passes the
// value to the sound buffer and keeps it only when the buffer took it.
#include "libs/DSndMgr/DSndBuffer.h"

#include <algorithm>
#include <cstring>

#include "libs/DSndMgr/DSndMgr.h"
#include "platform/win32/Clock.h"

namespace {
// SetFrequencyPercent clamps to these limits; SetFrequency passes its value on unclamped.
constexpr int64_t kMinFrequency = 101;
constexpr int64_t kMaxFrequency = 99999;

// Turns a DirectSound result into the 1 or 0 that the methods return and reports failures. Callers
// pass __LINE__ so that the report names the failing call.
int Check(HRESULT result, int line)
{
    if (FAILED(result)) {
        ReportDSoundError(__FILE__, line, result);
        return 0;
    }
    return 1;
}
}  // namespace

// ---- CDSndBuffer -----------------------------------------------------------

CDSndBuffer::CDSndBuffer(CDSndMgr* mgr, IDirectSoundBuffer* buffer) : m_pBuffer(buffer), m_pMgr(mgr)
{
    // GetCaps needs the structure's size filled in first. If it fails, the caps stay 0 and the
    // volume, pan and frequency setters all refuse.
    DSBCAPS caps{sizeof(DSBCAPS), 0, 0};
    if (m_pBuffer && SUCCEEDED(m_pBuffer->GetCaps(&caps)))
        m_dwCaps = caps.dwFlags;
}

CDSndBuffer::~CDSndBuffer()
{
    // The buffer's reference was taken over in the constructor without an AddRef, so it is given
    // back here exactly once.
    if (m_pBuffer)
        m_pBuffer->Release();
}

bool CDSndBuffer::Ready() const { return m_pBuffer && m_pMgr && m_pMgr->IsInitialized(); }

void CDSndBuffer::SetShape(const WAVEFORMATEX& format, DWORD bytes)
{
    m_nBaseFrequency = m_nFrequency = format.nSamplesPerSec;
    m_nBytes = bytes;
    m_nBaseBytesPerSec = m_nBytesPerSec = format.nAvgBytesPerSec;
    // 88200 bytes at 44100 bytes per second last 2000 ms. The product is formed in 64 bits because
    // bytes * 1000 passes 32 bits above about 4.29 million bytes. A zero rate gives a duration of
    // 0.
    m_nDurationMs = m_nBytesPerSec ? static_cast<DWORD>(uint64_t(bytes) * 1000 / m_nBytesPerSec) : 0;
}

void CDSndBuffer::CopyShape(const CDSndBuffer& other)
{
    // Takes the base rates, not the current ones, so a frequency change on the other buffer does
    // not carry over.
    m_nBaseFrequency = m_nFrequency = other.m_nBaseFrequency;
    m_nBytes = other.m_nBytes;
    m_nBaseBytesPerSec = m_nBytesPerSec = other.m_nBaseBytesPerSec;
    m_nDurationMs = m_nBytesPerSec ? static_cast<DWORD>(uint64_t(m_nBytes) * 1000 / m_nBytesPerSec) : 0;
}

int CDSndBuffer::Stop()
{
    if (!Ready())
        return 0;
    // DirectSound keeps the play position when it stops, so it is rewound here to make the next
    // start begin at the first sample.
    return Check(m_pBuffer->Stop(), __LINE__) && Check(m_pBuffer->SetCurrentPosition(0), __LINE__);
}

int CDSndBuffer::IsPlaying()
{
    if (!Ready())
        return 0;
    DWORD status = 0;
    if (!Check(m_pBuffer->GetStatus(&status), __LINE__))
        return 0;
    return (status & DSBSTATUS_PLAYING) ? 1 : 0;
}

int CDSndBuffer::SetLoop(bool loop)
{
    if (!Ready())
        return 0;
    // Only stores the flag; it reaches the buffer with the next Start.
    m_dwPlayFlags = loop ? (m_dwPlayFlags | DSBPLAY_LOOPING) : (m_dwPlayFlags & ~DSBPLAY_LOOPING);
    return 1;
}

int CDSndBuffer::Start()
{
    if (!Ready())
        return 0;
    return Check(m_pBuffer->Play(0, 0, m_dwPlayFlags), __LINE__);
}

int CDSndBuffer::SetVolume(LONG volume)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLVOLUME) || !Check(m_pBuffer->SetVolume(volume), __LINE__))
        return 0;
    m_nVolume = volume;
    return 1;
}

int CDSndBuffer::SetPan(LONG pan)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLPAN) || !Check(m_pBuffer->SetPan(pan), __LINE__))
        return 0;
    m_nPan = pan;
    return 1;
}

int CDSndBuffer::SetFrequency(DWORD hz)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLFREQUENCY) || !Check(m_pBuffer->SetFrequency(hz), __LINE__))
        return 0;
    m_nFrequency = hz;
    return 1;
}

int CDSndBuffer::SetVolumePercent(int percent)
{
    return SetVolume(PercentVolumeTable()[std::clamp(percent, 0, 100)]);
}

int CDSndBuffer::GetVolumePercent() const
{
    if (!Ready())
        return 0;
    return DSVolumeToPercent(m_nVolume);
}

int CDSndBuffer::SetPanPercent(int percent)
{
    const int p = std::clamp(percent, -100, 100);
    const LONG* table = PercentVolumeTable();
    // Both sides read the same table entry with opposite signs: 30 gives -table[70] and -30 gives
    // table[70]. In DirectSound a positive pan quiets the left channel.
    return SetPan(p >= 0 ? -table[100 - p] : table[100 + p]);
}

int CDSndBuffer::SetFrequencyPercent(int percent)
{
    if (!Ready())
        return 0;
    const int64_t base = m_nBaseFrequency;
    // The percentage is a change from the base rate, not from the current one: 22050 Hz with 50
    // gives 33075, and 0 restores the base. Repeated calls therefore do not add up.
    const int64_t hz = std::clamp(base + base * percent / 100, kMinFrequency, kMaxFrequency);
    int64_t rate = int64_t(m_nBaseBytesPerSec) + int64_t(m_nBaseBytesPerSec) * percent / 100;
    // At -100 percent the byte rate would be 0 while the frequency is held at 101 Hz. For a 22050
    // Hz sound of 44100 bytes per second this gives 101 * 44100 / 22050 = 202.
    if (rate <= 0 && base > 0)
        rate = std::max<int64_t>(1, hz * m_nBaseBytesPerSec / base);  // a slowed-down sound still has a length
    m_nBytesPerSec = static_cast<DWORD>(std::clamp<int64_t>(rate, 0, UINT32_MAX));
    m_nDurationMs = m_nBytesPerSec ? static_cast<DWORD>(std::min<uint64_t>(uint64_t(m_nBytes) * 1000 / m_nBytesPerSec, UINT32_MAX)) : 0;
    return SetFrequency(static_cast<DWORD>(hz));
}

int CDSndBuffer::FadeVolume(int targetPercent, DWORD ms, bool stopAtEnd)
{
    if (!Ready())
        return 0;
    // An earlier volume fade is removed first, or two faders would set the volume of this buffer
    // in turn.
    m_pMgr->RemoveFaders(this, CDSndVolumeFader::kKind);
    if (ms > 0)
        m_pMgr->AddFader(std::make_unique<CDSndVolumeFader>(this, GetVolumePercent(), targetPercent, ms, timeGetTime(),
                                                            stopAtEnd));
    else
        SetVolumePercent(targetPercent);
    return 1;
}

int CDSndBuffer::Play(int volumePercent, int panPercent, int frequencyPercent, bool loop)
{
    if (!Ready())
        return 0;
    int ok = SetVolumePercent(volumePercent);
    // Uses &= and not &&, so a failed setting does not keep the later ones or the start from being
    // tried. A buffer without pan control can still play, but the result is 0.
    ok &= SetPanPercent(panPercent);
    ok &= SetFrequencyPercent(frequencyPercent);
    ok &= SetLoop(loop);
    ok &= Start();
    return ok;
}

// ---- CDSndVoice ------------------------------------------------------------

CDSndVoice::CDSndVoice(CDSndMgr* mgr, IDirectSoundBuffer* buffer, CDSndSound* sound, bool reusable)
    : CDSndBuffer(mgr, buffer), m_bReusable(reusable), m_pSound(sound)
{
}

// ---- CDSndSound ------------------------------------------------------------

CDSndSound::CDSndSound(CDSndMgr* mgr, IDirectSoundBuffer* buffer, const WAVEFORMATEX& format, DWORD bytes)
    : CDSndVoice(mgr, buffer, this, true)
{
    SetShape(format, bytes);
    // The sound counts as its own first voice, so the primary buffer is used before any duplicate
    // is made.
    m_Voices.push_back(this);
}

CDSndSound::~CDSndSound() = default;

int CDSndSound::Play(int volumePercent, int panPercent, int frequencyPercent, bool loop)
{
    CDSndVoice* voice = GetFreeVoice();
    return voice ? voice->CDSndBuffer::Play(volumePercent, panPercent, frequencyPercent, loop) : 0;
}

// Hands out a reusable voice that is not playing, set back to the sound's volume, pan and base
// frequency. The caller has to start it: until then it still counts as free and a later call may
// return it again.
CDSndVoice* CDSndSound::GetFreeVoice()
{
    if (!Ready())
        return nullptr;
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(),
                           [](CDSndVoice* voice) { return voice->IsReusable() && !voice->IsPlaying(); });
    CDSndVoice* voice = nullptr;
    if (it != m_Voices.end()) {
        voice = *it;
        voice->SetVolume(m_nVolume);
        voice->SetPan(m_nPan);
        voice->SetFrequency(m_nBaseFrequency);
    } else {
        voice = DuplicateVoice(true);
        if (!voice)
            return nullptr;
        // DuplicateVoice put the new voice at the front of the list.
        it = m_Voices.begin();
    }
    // Moves the voice to the back without copying, which keeps the least recently used ones in
    // front for the next search.
    m_Voices.splice(m_Voices.end(), m_Voices, it);
    return voice;
}

CDSndVoice* CDSndSound::DuplicateVoice(bool reusable)
{
    if (!Ready())
        return nullptr;
    IDirectSoundBuffer* duplicate = nullptr;
    if (!Check(m_pMgr->GetDirectSound()->DuplicateSoundBuffer(m_pBuffer, &duplicate), __LINE__))
        return nullptr;
    auto voice = std::make_unique<CDSndVoice>(m_pMgr, duplicate, this, reusable);
    voice->CopyShape(*this);
    voice->m_nVolume = m_nVolume;
    voice->m_nPan = m_nPan;
    // The list holds plain pointers for the search order, while m_Duplicates owns the voice. A
    // voice made with reusable false is listed too, but GetFreeVoice passes over it.
    m_Voices.push_front(voice.get());
    m_Duplicates.push_back(std::move(voice));
    return m_Voices.front();
}

void CDSndSound::RemoveVoice(CDSndVoice* voice)
{
    if (!voice || voice == this)
        return;
    m_Voices.remove(voice);
    // Faders point at the voice, so they have to go before the erase below destroys it. The
    // caller's pointer is invalid afterwards.
    if (m_pMgr)
        m_pMgr->RemoveFaders(voice, CDSndFader::kAnyKind);
    std::erase_if(m_Duplicates, [voice](const auto& owned) { return owned.get() == voice; });
}

bool CDSndSound::Fill(const uint8_t* pcm, DWORD bytes, bool to8Bit)
{
    if (!Ready() || !pcm)
        return false;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (!Check(m_pBuffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER), __LINE__))
        return false;
    auto* out = static_cast<uint8_t*>(part1);
    if (to8Bit) {
        // Limited by both the input, at two bytes per sample, and the locked size, so neither is
        // overrun.
        const DWORD samples = std::min(bytes / 2, bytes1);
        for (DWORD i = 0; i < samples; ++i) {
            int16_t s;
            std::memcpy(&s, pcm + 2 * i, 2);
            // Signed 16-bit samples become unsigned 8-bit ones with silence at 128: -32768 gives
            // 0, 0 gives 128 and 32767 gives 255.
            out[i] = static_cast<uint8_t>((s + 32768) >> 8);
        }
    } else {
        std::memcpy(out, pcm, std::min(bytes, bytes1));
    }
    return Check(m_pBuffer->Unlock(part1, bytes1, part2, bytes2), __LINE__) != 0;
}
