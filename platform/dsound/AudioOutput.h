// Where the mixer's output goes: SDL's audio device, a silent device that
// only moves the voices on with the program's clock (no audio device), or a
// recording sink that tests read.
#pragma once
#include <memory>

class CSoftMixer;

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Brings the voices up to date before the game thread looks at them;
    // only the silent device has anything to do here.
    virtual void Sync() {}
};

// The recording sink when a test installed one, else SDL's default device,
// else the silent device. Never fails.
std::shared_ptr<IAudioOutput> OpenAudioOutput(const std::shared_ptr<CSoftMixer>& mixer);
