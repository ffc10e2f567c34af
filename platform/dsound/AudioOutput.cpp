// The three outputs of the mixer. SDL's device pulls mixed frames from its
// own thread; the silent device advances the voices by the time that passed
// on the program's clock; the recording output mixes when a test asks.
#include "platform/dsound/AudioOutput.h"

#include <SDL.h>

#include <atomic>

#include "platform/dsound/DSound.h"
#include "platform/dsound/RecordingSink.h"
#include "platform/dsound/SoftMixer.h"
#include "platform/win32/Clock.h"

namespace {

// Plays through an SDL audio device. SDL calls Callback on its own thread, so Mix runs there from
// the moment Open unpauses the device until the destructor has closed it.
class CSdlAudioOutput : public IAudioOutput {
public:
    static std::shared_ptr<IAudioOutput> Open(const std::shared_ptr<CSoftMixer>& mixer)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return nullptr;
        auto output = std::shared_ptr<CSdlAudioOutput>(new CSdlAudioOutput(mixer));
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(mixer->OutputRate());
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &CSdlAudioOutput::Callback;
        // SDL keeps this raw pointer, not a share of ownership, so the device has to be closed
        // before the object goes.
        want.userdata = output.get();
        SDL_AudioSpec have{};
        // No format changes are allowed (the last 0), so SDL converts to the hardware itself and
        // the callback gets the 16-bit stereo asked for.
        output->m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (output->m_nDevice == 0) {
            // With m_nDevice still 0 the destructor skips its own quit, so the subsystem is
            // released once on this path too.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        SDL_PauseAudioDevice(output->m_nDevice, 0);
        return output;
    }

    ~CSdlAudioOutput() override
    {
        if (m_nDevice != 0) {
            // Closing comes first: no callback runs after it returns, and only then is m_pMixer
            // released.
            SDL_CloseAudioDevice(m_nDevice);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

private:
    explicit CSdlAudioOutput(std::shared_ptr<CSoftMixer> mixer) : m_pMixer(std::move(mixer)) {}

    static void Callback(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<CSdlAudioOutput*>(user);
        // The length is in bytes, and a frame is two 16-bit samples: 4096 bytes are 1024 frames.
        self->m_pMixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
    }

    std::shared_ptr<CSoftMixer> m_pMixer;
    SDL_AudioDeviceID m_nDevice = 0;
};

// No device: nothing is heard, but sounds still end when they would have.
class CSilentOutput : public IAudioOutput {
public:
    explicit CSilentOutput(std::shared_ptr<CSoftMixer> mixer) : m_pMixer(std::move(mixer)), m_nLast(timeGetTime()) {}

    void Sync() override
    {
        const DWORD now = timeGetTime();
        // A long pause (a debugger, a suspended machine) counts as one minute.
        const uint64_t elapsed = std::min<uint64_t>(static_cast<DWORD>(now - m_nLast), 60000);
        m_nLast = now;
        // Milliseconds times rate gives thousandths of a frame; what is left below a whole frame
        // is carried to the next call, so frequent short calls lose no time. At 22050 Hz, 1 ms
        // gives 22 frames and carries 50.
        const uint64_t scaled = elapsed * m_pMixer->OutputRate() + m_nRemainder;
        m_nRemainder = scaled % 1000;
        if (scaled >= 1000)
            m_pMixer->Advance(scaled / 1000);
    }

private:
    std::shared_ptr<CSoftMixer> m_pMixer;
    DWORD m_nLast;
    uint64_t m_nRemainder = 0;
};

}  // namespace

class CRecordingOutput : public IAudioOutput {
public:
    CRecordingOutput(CRecordingSink* sink, const std::shared_ptr<CSoftMixer>& mixer) : m_pSink(sink), m_pMixer(mixer.get())
    {
        m_pSink->Attach(mixer);
    }
    ~CRecordingOutput() override { m_pSink->Detach(m_pMixer); }

private:
    CRecordingSink* m_pSink;
    // Only compared in Detach, to tell whose attachment is ending; it does not keep the mixer
    // alive.
    const CSoftMixer* m_pMixer;
};

namespace {
std::atomic<CRecordingSink*> g_pRecordingSink{nullptr};
}  // namespace

void SetDirectSoundRecordingSink(CRecordingSink* sink) { g_pRecordingSink = sink; }
CRecordingSink* GetDirectSoundRecordingSink() { return g_pRecordingSink; }

void CRecordingSink::Attach(const std::shared_ptr<CSoftMixer>& mixer)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_pMixer = mixer;
}

void CRecordingSink::Detach(const CSoftMixer* mixer)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // If another mixer has been attached since and still lives, it stays attached when the older
    // output goes.
    if (m_pMixer.lock().get() == mixer || m_pMixer.expired())
        m_pMixer.reset();
}

bool CRecordingSink::IsAttached() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return !m_pMixer.expired();
}

void CRecordingSink::Render(size_t frames)
{
    std::shared_ptr<CSoftMixer> mixer;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Holding a shared reference keeps the mixer alive while it mixes after the lock is
        // released.
        mixer = m_pMixer.lock();
    }
    const size_t start = m_Samples.size();
    // The new frames start as zeros, so without a mixer they are recorded as silence of the same
    // length.
    m_Samples.resize(start + frames * 2, 0);
    if (mixer)
        mixer->Mix(m_Samples.data() + start, frames);
}

std::shared_ptr<IAudioOutput> OpenAudioOutput(const std::shared_ptr<CSoftMixer>& mixer)
{
    // A recording sink set beforehand wins over a real device; the silent output is the last
    // resort, so the result is never null.
    if (CRecordingSink* sink = g_pRecordingSink.load())
        return std::make_shared<CRecordingOutput>(sink, mixer);
    if (auto device = CSdlAudioOutput::Open(mixer))
        return device;
    return std::make_shared<CSilentOutput>(mixer);
}
