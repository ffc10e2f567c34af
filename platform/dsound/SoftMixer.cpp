// The software mixer: linear-interpolating resampler per voice, 16.16 gains,
// 32-bit accumulation and clipping to 16-bit stereo.
#include "platform/dsound/SoftMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Resamples, scales and sums voices into 16-bit stereo, or moves them on without producing sound.
// SetRate and SetVolumePan turn settings into a fixed-point step and two gains; Mix then picks a
// MixVoice variant for each playing voice's format, adds it into a 32-bit accumulator and clips
// once at the end. Advance applies the same step without reading samples. CSoftMixer's methods
// lock for themselves, while CMixVoice's do not, so code that calls a voice directly must hold the
// mixer's mutex.
int32_t AttenuationToGain(int32_t hundredthsOfDb)
{
    if (hundredthsOfDb <= -10000)
        return 0;
    if (hundredthsOfDb >= 0)
        return 65536;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, hundredthsOfDb / 2000.0)));
}

void CMixVoice::SetRate(uint32_t hz, uint32_t outputRate)
{
    // The widening comes before the shift so the top bits survive. 22050 Hz into 44100 Hz gives
    // 0x80000000, half a source frame per output frame.
    m_nStep = (static_cast<uint64_t>(hz) << 32) / std::max<uint32_t>(outputRate, 1);
}

void CMixVoice::SetVolumePan(int32_t volume, int32_t pan)
{
    // A pan towards one side attenuates the other.
    m_nGainLeft = AttenuationToGain(volume + (pan > 0 ? -pan : 0));
    // Volume -1000 with pan 2000 gives -3000 on the left and leaves -1000 on the right.
    m_nGainRight = AttenuationToGain(volume + (pan < 0 ? pan : 0));
}

void CMixVoice::Advance(uint64_t outputFrames)
{
    if (!m_bPlaying)
        return;
    const uint64_t end = static_cast<uint64_t>(m_pSamples->Frames()) << 32;
    // The step times a long stretch of output frames can pass 64 bits, so the sum is made in 128.
    const unsigned __int128 next = static_cast<unsigned __int128>(m_nStep) * outputFrames + m_nPosition;
    // Testing for an empty buffer first also keeps the modulo below from dividing by zero.
    if (end == 0 || (!m_bLooping && next >= end)) {
        m_bPlaying = false;
        m_nPosition = 0;
        return;
    }
    m_nPosition = static_cast<uint64_t>(next % end);
}

namespace {

template <uint32_t Bits>
inline int32_t ReadSample(const uint8_t* bytes, size_t index)
{
    if constexpr (Bits == 8) {
        // Moves unsigned 8-bit onto the signed 16-bit scale: 128 becomes 0, 0 becomes -32768 and
        // 255 becomes 32512.
        return (static_cast<int32_t>(bytes[index]) - 128) << 8;
    } else {
        int16_t value;
        std::memcpy(&value, bytes + index * 2, 2);
        return value;
    }
}

// fraction runs from 0 to 65535. The product needs 64 bits, as b - a alone can reach 65535. From
// 100 to 200 at 0x8000 the result is 150.
inline int32_t Interpolate(int32_t a, int32_t b, uint32_t fraction)
{
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * fraction) >> 16);
}

// Adds one voice into the stereo accumulator. Every read index is below the
// sample count: positions at or past the end wrap or stop the voice before
// anything is read, and the interpolation partner of the last frame is the
// first (looping) or the last frame itself.
template <uint32_t Bits, uint32_t Channels>
void MixVoice(CMixVoice& voice, int32_t* acc, size_t frames)
{
    const CMixSamples& samples = *voice.m_pSamples;
    const uint32_t count = samples.Frames();
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    if (count == 0) {
        voice.m_bPlaying = false;
        voice.m_nPosition = 0;
        return;
    }
    const uint8_t* bytes = samples.bytes.data();
    const int64_t gainLeft = voice.m_nGainLeft;
    const int64_t gainRight = voice.m_nGainRight;
    const uint64_t step = voice.m_nStep;
    uint64_t position = voice.m_nPosition;
    for (size_t i = 0; i < frames; ++i) {
        if (position >= end) {
            if (!voice.m_bLooping) {
                voice.m_bPlaying = false;
                position = 0;
                break;
            }
            // A modulo rather than one subtraction, because a step can be longer than a very short
            // loop. The fraction is kept, so the loop does not drift.
            position %= end;
        }
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        const uint32_t fraction = static_cast<uint32_t>(position >> 16) & 0xFFFF;
        uint32_t next = index + 1;
        if (next >= count)
            next = voice.m_bLooping ? 0 : index;
        int32_t left, right;
        if constexpr (Channels == 1) {
            left = right = Interpolate(ReadSample<Bits>(bytes, index), ReadSample<Bits>(bytes, next), fraction);
        } else {
            left = Interpolate(ReadSample<Bits>(bytes, index * 2), ReadSample<Bits>(bytes, next * 2), fraction);
            right = Interpolate(ReadSample<Bits>(bytes, index * 2 + 1), ReadSample<Bits>(bytes, next * 2 + 1), fraction);
        }
        acc[2 * i] += static_cast<int32_t>((left * gainLeft) >> 16);
        acc[2 * i + 1] += static_cast<int32_t>((right * gainRight) >> 16);
        position += step;
    }
    voice.m_nPosition = position;
}

}  // namespace

CMixVoice* CSoftMixer::AddVoice(std::shared_ptr<CMixSamples> samples)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Each voice is its own heap object, so the raw pointer handed out stays valid when the vector
    // grows, until RemoveVoice.
    m_Voices.push_back(std::make_unique<CMixVoice>(std::move(samples)));
    return m_Voices.back().get();
}

void CSoftMixer::RemoveVoice(CMixVoice* voice)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(), [voice](const auto& v) { return v.get() == voice; });
    if (it != m_Voices.end())
        m_Voices.erase(it);
}

void CSoftMixer::Mix(int16_t* out, size_t frames)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Clears the sums but reuses the storage between calls. With no voice playing, the output is
    // silence.
    m_Accumulator.assign(frames * 2, 0);
    int32_t* acc = m_Accumulator.data();
    for (auto& voice : m_Voices) {
        if (!voice->m_bPlaying)
            continue;
        const CMixSamples& samples = *voice->m_pSamples;
        if (samples.bits == 8)
            samples.channels == 1 ? MixVoice<8, 1>(*voice, acc, frames) : MixVoice<8, 2>(*voice, acc, frames);
        else
            samples.channels == 1 ? MixVoice<16, 1>(*voice, acc, frames) : MixVoice<16, 2>(*voice, acc, frames);
    }
    // Clipping waits until all voices are summed, so a loud voice can still be cancelled by
    // another; a sum of 40000 comes out as 32767.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

void CSoftMixer::Advance(uint64_t frames)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto& voice : m_Voices)
        voice->Advance(frames);
}
