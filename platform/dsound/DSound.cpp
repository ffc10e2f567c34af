// The sound object and its buffers over the software mixer. Every buffer
// owns one mixer voice; duplicates share the samples of their original.
#include "platform/dsound/DSound.h"

#include <algorithm>
#include <cstring>

#include "platform/dsound/AudioOutput.h"
#include "platform/dsound/SoftMixer.h"

namespace {
// Creates reference-counted sound objects and buffers, and turns each buffer call into a change to
// one voice in a shared software mixer. DirectSoundCreate makes the mixer and its output, and
// every buffer made or duplicated from that object shares both. Play, Stop, position, volume, pan
// and frequency calls edit the voice under the mixer's mutex, because mixing walks the same
// voices. Sample bytes are replaced through Lock and then Unlock, which work on a private copy so
// the mixer never sees a half-written range.
constexpr DWORD kMaxBufferBytes = 0x0FFFFFFF;
constexpr DWORD kKnownCaps = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                             DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;

// The block align must agree with channels and bits (16-bit stereo: 2 * 16 / 8 = 4), because the
// mixer counts frames by block align but indexes samples by channels and bits. A mismatch would
// let it read past the bytes.
bool IsPlayableFormat(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}
}  // namespace

// ---- IDirectSound ----------------------------------------------------------

HRESULT DirectSoundCreate(const void* device, IDirectSound** sound, void* outer)
{
    if (!sound)
        return DSERR_INVALIDPARAM;
    *sound = nullptr;
    // The out pointer is already null here, so the refusals from this point on leave the caller
    // with null rather than a stale pointer.
    if (outer)
        return DSERR_NOAGGREGATION;
    if (device)
        return DSERR_NODRIVER;  // only the default device exists
    *sound = new IDirectSound();
    return DS_OK;
}

// m_pMixer is declared before m_pOutput in the class, so the mixer exists by the time it is passed
// to OpenAudioOutput. Swapping the two members would pass an empty pointer.
IDirectSound::IDirectSound()
    : m_pMixer(std::make_shared<CSoftMixer>(kMixerOutputRate)), m_pOutput(OpenAudioOutput(m_pMixer))
{
}

// Buffers hold their own shared pointers to the mixer and the output, so they keep working after
// the sound object is gone.
IDirectSound::~IDirectSound() = default;

ULONG IDirectSound::AddRef() { return ++m_nRefs; }

ULONG IDirectSound::Release()
{
    // The count is copied first because m_nRefs no longer exists after delete this.
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

// The level is only checked; nothing is stored, and the window is ignored.
HRESULT IDirectSound::SetCooperativeLevel(HWND, DWORD level)
{
    return (level == DSSCL_NORMAL || level == DSSCL_PRIORITY) ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    if (!desc || !desc->lpwfxFormat || desc->dwBufferBytes == 0 || desc->dwBufferBytes > kMaxBufferBytes)
        return DSERR_INVALIDPARAM;
    if ((desc->dwFlags & ~kKnownCaps) != 0)
        return DSERR_UNSUPPORTED;
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    // A buffer must hold at least one whole frame, so a voice made here never has a frame count of
    // zero.
    if (!IsPlayableFormat(format) || desc->dwBufferBytes < format.nBlockAlign)
        return DSERR_BADFORMAT;
    auto samples = std::make_shared<CMixSamples>();
    samples->channels = format.nChannels;
    samples->bits = format.wBitsPerSample;
    samples->rate = format.nSamplesPerSec;
    samples->blockAlign = format.nBlockAlign;
    // Silence until filled: 0 for 16-bit, the midpoint for unsigned 8-bit.
    samples->bytes.assign(desc->dwBufferBytes, format.wBitsPerSample == 8 ? 0x80 : 0);
    *buffer = new IDirectSoundBuffer(m_pMixer, m_pOutput, std::move(samples), desc->dwFlags);
    return DS_OK;
}

// The copy shares the sample bytes, so a later Unlock on either buffer is heard in both. It starts
// stopped at position 0, whatever the original is doing. The setters refuse when the control flag
// is missing, but then the original could not have left its default either, so the ignored results
// lose nothing.
HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate)
{
    if (!original || !duplicate)
        return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    auto* copy = new IDirectSoundBuffer(m_pMixer, m_pOutput, original->m_pSamples, original->m_dwFlags);
    copy->SetVolume(original->m_nVolume);
    copy->SetPan(original->m_nPan);
    copy->SetFrequency(original->m_nFrequency);
    *duplicate = copy;
    return DS_OK;
}

// ---- IDirectSoundBuffer ----------------------------------------------------

IDirectSoundBuffer::IDirectSoundBuffer(std::shared_ptr<CSoftMixer> mixer, std::shared_ptr<IAudioOutput> output,
                                       std::shared_ptr<CMixSamples> samples, DWORD flags)
    : m_pMixer(std::move(mixer)), m_pOutput(std::move(output)), m_pSamples(std::move(samples)), m_dwFlags(flags),
      m_nFrequency(m_pSamples->rate)
{
    // AddVoice locks the mutex itself and std::mutex is not recursive, so the guard must come
    // after it. The new voice is not playing yet, so a mix between the two steps skips it.
    m_pVoice = m_pMixer->AddVoice(m_pSamples);
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    m_pVoice->SetRate(m_nFrequency, m_pMixer->OutputRate());
}

IDirectSoundBuffer::~IDirectSoundBuffer() { m_pMixer->RemoveVoice(m_pVoice); }

ULONG IDirectSoundBuffer::AddRef() { return ++m_nRefs; }

ULONG IDirectSoundBuffer::Release()
{
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

// Call this before taking the mixer's mutex: moving the voices on goes through
// CSoftMixer::Advance, which takes that same lock.
void IDirectSoundBuffer::Sync() { m_pOutput->Sync(); }

HRESULT IDirectSoundBuffer::GetCaps(DSBCAPS* caps)
{
    if (!caps)
        return DSERR_INVALIDPARAM;
    caps->dwFlags = m_dwFlags;
    caps->dwBufferBytes = static_cast<DWORD>(m_pSamples->bytes.size());
    return DS_OK;
}

// Playback goes on from the current position, so Play after Stop resumes, and Play on a playing
// buffer changes only the looping flag. A voice that ran to its end was already put back to 0.
HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags)
{
    Sync();
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    m_pVoice->m_bLooping = (flags & DSBPLAY_LOOPING) != 0;
    m_pVoice->m_bPlaying = true;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop()
{
    Sync();
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    m_pVoice->m_bPlaying = false;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    Sync();
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    *status = 0;
    if (m_pVoice->m_bPlaying)
        *status = DSBSTATUS_PLAYING | (m_pVoice->m_bLooping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    Sync();
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    // The upper 32 bits of the position are whole frames; the fraction is dropped. Frame 3.5 of
    // 16-bit stereo gives 3 * 4 = 12 bytes.
    const DWORD bytes = static_cast<DWORD>(m_pVoice->m_nPosition >> 32) * m_pSamples->blockAlign;
    if (playCursor)
        *playCursor = bytes;
    if (writeCursor)
        *writeCursor = bytes;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD bytes)
{
    if (bytes >= m_pSamples->bytes.size())
        return DSERR_INVALIDPARAM;
    Sync();
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    // Rounds down to a whole frame: byte 10 with a block align of 4 becomes frame 2, which reads
    // back as byte 8.
    m_pVoice->m_nPosition = static_cast<uint64_t>(bytes / m_pSamples->blockAlign) << 32;
    return DS_OK;
}

namespace {
// The value of a control the buffer was made with, or why not.
template <class T>
HRESULT ReadControl(DWORD flags, DWORD control, T value, T* out)
{
    if (!(flags & control))
        return DSERR_CONTROLUNAVAIL;
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = value;
    return DS_OK;
}
}  // namespace

// field is m_nVolume or m_nPan and must be stored before SetVolumePan, which works out both gains
// from both members. Out-of-range values are refused, not clamped, and leave the old setting
// alone.
HRESULT IDirectSoundBuffer::SetVolumeAndPan(DWORD control, LONG value, LONG low, LONG high, LONG& field)
{
    if (!(m_dwFlags & control))
        return DSERR_CONTROLUNAVAIL;
    if (value < low || value > high)
        return DSERR_INVALIDPARAM;
    field = value;
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    m_pVoice->SetVolumePan(m_nVolume, m_nPan);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG volume)
{
    return SetVolumeAndPan(DSBCAPS_CTRLVOLUME, volume, DSBVOLUME_MIN, DSBVOLUME_MAX, m_nVolume);
}

HRESULT IDirectSoundBuffer::SetPan(LONG pan)
{
    return SetVolumeAndPan(DSBCAPS_CTRLPAN, pan, DSBPAN_LEFT, DSBPAN_RIGHT, m_nPan);
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) { return ReadControl(m_dwFlags, DSBCAPS_CTRLVOLUME, m_nVolume, volume); }
HRESULT IDirectSoundBuffer::GetPan(LONG* pan) { return ReadControl(m_dwFlags, DSBCAPS_CTRLPAN, m_nPan, pan); }
HRESULT IDirectSoundBuffer::GetFrequency(DWORD* hz) { return ReadControl(m_dwFlags, DSBCAPS_CTRLFREQUENCY, m_nFrequency, hz); }

HRESULT IDirectSoundBuffer::SetFrequency(DWORD hz)
{
    if (!(m_dwFlags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    if (hz == DSBFREQUENCY_ORIGINAL)
        hz = m_pSamples->rate;
    if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    // Brings the voice up to date at the old rate before the new one takes effect.
    Sync();
    m_nFrequency = hz;
    std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
    m_pVoice->SetRate(hz, m_pMixer->OutputRate());
    return DS_OK;
}

// A non-empty m_Staging marks the buffer as locked, so a second Lock is refused until Unlock
// succeeds. The whole buffer is copied, not just the range, so both parts can point into one block
// and bytes the caller leaves untouched are written back with the values they had at Lock.
HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                                 DWORD flags)
{
    const DWORD size = static_cast<DWORD>(m_pSamples->bytes.size());
    if (!part1 || !bytes1 || !m_Staging.empty())
        return DSERR_INVALIDPARAM;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    // With 1000 bytes, offset 900 and 300 wanted, the first part is 100 bytes at 900 and the
    // second is 200 bytes at 0. A caller that passes no second part is refused when the range
    // wraps.
    const DWORD first = std::min(bytes, size - offset);
    if (first < bytes && (!part2 || !bytes2))
        return DSERR_INVALIDPARAM;
    {
        std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
        m_Staging = m_pSamples->bytes;
    }
    m_nLockOffset = offset;
    *part1 = m_Staging.data() + offset;
    *bytes1 = first;
    if (part2)
        *part2 = first < bytes ? m_Staging.data() : nullptr;
    if (bytes2)
        *bytes2 = bytes - first;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2)
{
    if (m_Staging.empty() || part1 != m_Staging.data() + m_nLockOffset)
        return DSERR_INVALIDPARAM;
    // The second part starts at byte 0 and may reach the lock offset but not pass it, since the
    // range is at most one full turn of the buffer. A refused Unlock leaves the buffer locked.
    if (m_nLockOffset + static_cast<size_t>(bytes1) > m_Staging.size() || (part2 && bytes2 > m_nLockOffset))
        return DSERR_INVALIDPARAM;
    {
        std::lock_guard<std::mutex> guard(m_pMixer->Mutex());
        std::memcpy(m_pSamples->bytes.data() + m_nLockOffset, part1, bytes1);
        if (part2 && bytes2)
            std::memcpy(m_pSamples->bytes.data(), part2, bytes2);
    }
    m_Staging.clear();
    return DS_OK;
}
