// A stand-in for the audio device in tests: the next sound object made while
// it is installed mixes only when the test asks, and the sink keeps every
// frame, so tests check what would have been heard by sample value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CSoftMixer;

class CRecordingSink {
public:
    // Mixes frames of output (44.1 kHz stereo) and appends them.
    void Render(size_t frames);
    // Interleaved left/right samples recorded so far.
    const std::vector<int16_t>& Samples() const { return m_Samples; }
    int16_t Left(size_t frame) const { return m_Samples.at(2 * frame); }
    int16_t Right(size_t frame) const { return m_Samples.at(2 * frame + 1); }
    size_t Frames() const { return m_Samples.size() / 2; }
    void Clear() { m_Samples.clear(); }
    bool IsAttached() const;

private:
    friend class CRecordingOutput;
    void Attach(const std::shared_ptr<CSoftMixer>& mixer);
    void Detach(const CSoftMixer* mixer);

    mutable std::mutex m_Lock;
    std::weak_ptr<CSoftMixer> m_pMixer;
    std::vector<int16_t> m_Samples;
};

// Installs the sink for sound objects made from now on (null removes it).
void SetDirectSoundRecordingSink(CRecordingSink* sink);
CRecordingSink* GetDirectSoundRecordingSink();
