// The software mixer behind the sound buffers: every playing voice is
// resampled to the output rate, scaled by its volume and pan and summed into
// 16-bit stereo. The audio thread mixes and the game thread changes voices,
// so both go through the mixer's own lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The PCM of one static buffer, shared by its duplicates.
struct CMixSamples {
    std::vector<uint8_t> bytes;
    uint32_t channels = 1;   // 1 or 2
    uint32_t bits = 16;      // 8 (unsigned) or 16 (signed)
    uint32_t rate = 22050;   // the rate the samples were made at
    uint32_t blockAlign = 2;

    uint32_t Frames() const { return static_cast<uint32_t>(bytes.size() / blockAlign); }
};

// One playing position over shared samples. Positions are frames in 32.32
// fixed point; gains are 16.16 (65536 = unchanged).
class CMixVoice {
public:
    explicit CMixVoice(std::shared_ptr<CMixSamples> samples) : m_pSamples(std::move(samples)) {}

    std::shared_ptr<CMixSamples> m_pSamples;
    uint64_t m_nPosition = 0;
    uint64_t m_nStep = uint64_t(1) << 32;
    bool m_bPlaying = false;
    bool m_bLooping = false;
    int32_t m_nGainLeft = 65536;
    int32_t m_nGainRight = 65536;

    // Steps per output frame for a playback rate.
    void SetRate(uint32_t hz, uint32_t outputRate);
    // Sets both gains from a volume and a pan in hundredths of a decibel.
    void SetVolumePan(int32_t volume, int32_t pan);
    // Moves on by frames of output without mixing; a voice that reaches its
    // end stops and goes back to the start.
    void Advance(uint64_t outputFrames);
};

// The 16.16 gain of an attenuation in hundredths of a decibel (<= 0);
// -10000 or less is silence.
int32_t AttenuationToGain(int32_t hundredthsOfDb);

class CSoftMixer {
public:
    explicit CSoftMixer(uint32_t outputRate) : m_nOutputRate(outputRate) {}

    uint32_t OutputRate() const { return m_nOutputRate; }
    std::mutex& Mutex() { return m_Lock; }

    // Voices are made and dropped under the lock; the mixer owns them.
    CMixVoice* AddVoice(std::shared_ptr<CMixSamples> samples);
    void RemoveVoice(CMixVoice* voice);

    // Mixes frames of interleaved stereo into out (overwriting it). Takes
    // the lock itself.
    void Mix(int16_t* out, size_t frames);
    // Moves every playing voice on as if frames had been mixed (the silent
    // device). Takes the lock itself.
    void Advance(uint64_t frames);

private:
    uint32_t m_nOutputRate;
    std::mutex m_Lock;
    std::vector<std::unique_ptr<CMixVoice>> m_Voices;
    std::vector<int32_t> m_Accumulator;
};
