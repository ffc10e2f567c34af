// Mixing 32 looping voices into one second of 44.1 kHz stereo, the same work
// on both sides: voices at the output rate, our mixer against
// SDL_MixAudioFormat; voices at rates of their own, our mixer (which
// resamples as it mixes) against SDL_AudioStream's conversion followed by
// SDL_MixAudioFormat. Prints our CPU time per second of audio over SDL's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/SoftMixer.h"

namespace {
constexpr int kVoices = 32;
constexpr size_t kFrames = kMixerOutputRate;  // one second of output

std::shared_ptr<CMixSamples> Tone(uint32_t rate, uint32_t channels, double hz)
{
    auto samples = std::make_shared<CMixSamples>();
    samples->channels = channels;
    samples->bits = 16;
    samples->rate = rate;
    samples->blockAlign = channels * 2;
    std::vector<int16_t> pcm(rate * channels);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * hz * static_cast<double>(i / channels) / rate));
    samples->bytes.resize(pcm.size() * 2);
    std::memcpy(samples->bytes.data(), pcm.data(), samples->bytes.size());
    return samples;
}

// The voices of one case: at the output rate (no resampling anywhere) or each
// at a rate of its own, every one a little off its file's rate.
struct CVoiceSpec {
    uint32_t fileRate, playRate, channels;
};

std::vector<CVoiceSpec> Voices(bool atOutputRate)
{
    const uint32_t rates[] = {11025, 22050, 44100, 48000};
    std::vector<CVoiceSpec> voices;
    for (int i = 0; i < kVoices; ++i) {
        if (atOutputRate)
            voices.push_back({kMixerOutputRate, kMixerOutputRate, 2});
        else
            voices.push_back({rates[i % 4], rates[i % 4] + 37 * static_cast<uint32_t>(i), 1 + static_cast<uint32_t>(i % 2)});
    }
    return voices;
}

void SoftMixer(benchmark::State& state, bool atOutputRate)
{
    CSoftMixer mixer(kMixerOutputRate);
    std::vector<CVoiceSpec> specs = Voices(atOutputRate);
    for (size_t i = 0; i < specs.size(); ++i) {
        CMixVoice* voice = mixer.AddVoice(Tone(specs[i].fileRate, specs[i].channels, 220.0 + i * 20));
        voice->SetRate(specs[i].playRate, kMixerOutputRate);
        voice->SetVolumePan(-100 * static_cast<int>(i % 10), -5000 + 300 * static_cast<int>(i));
        voice->m_bLooping = voice->m_bPlaying = true;
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

// What a program would write with SDL alone: each voice converted to the
// output format by its own SDL_AudioStream (only when its rate differs),
// then summed with SDL_MixAudioFormat at its volume.
void SdlMix(benchmark::State& state, bool atOutputRate)
{
    std::vector<CVoiceSpec> specs = Voices(atOutputRate);
    std::vector<std::shared_ptr<CMixSamples>> sources;
    std::vector<SDL_AudioStream*> streams;
    for (size_t i = 0; i < specs.size(); ++i) {
        sources.push_back(Tone(specs[i].fileRate, specs[i].channels, 220.0 + i * 20));
        streams.push_back(atOutputRate ? nullptr
                                       : SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(specs[i].channels),
                                                            static_cast<int>(specs[i].playRate), AUDIO_S16SYS, 2,
                                                            kMixerOutputRate));
    }
    std::vector<Uint8> out(kFrames * 4), converted(kFrames * 4);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0);
        for (size_t i = 0; i < sources.size(); ++i) {
            const Uint8* voice = sources[i]->bytes.data();
            if (streams[i]) {
                // One second of the voice's samples gives about one second of output.
                SDL_AudioStreamPut(streams[i], sources[i]->bytes.data(), static_cast<int>(sources[i]->bytes.size()));
                std::fill(converted.begin(), converted.end(), 0);
                SDL_AudioStreamGet(streams[i], converted.data(), static_cast<int>(converted.size()));
                voice = converted.data();
            }
            SDL_MixAudioFormat(out.data(), voice, AUDIO_S16SYS, static_cast<Uint32>(out.size()),
                               SDL_MIX_MAXVOLUME * 3 / 4);
        }
        benchmark::DoNotOptimize(out.data());
    }
    for (SDL_AudioStream* stream : streams)
        if (stream)
            SDL_FreeAudioStream(stream);
}

void BM_SoftMixerAtOutputRate(benchmark::State& state) { SoftMixer(state, true); }
void BM_SdlMixAtOutputRate(benchmark::State& state) { SdlMix(state, true); }
void BM_SoftMixerResampled(benchmark::State& state) { SoftMixer(state, false); }
void BM_SdlStreamAndMixResampled(benchmark::State& state) { SdlMix(state, false); }
BENCHMARK(BM_SoftMixerAtOutputRate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlMixAtOutputRate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftMixerResampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlStreamAndMixResampled)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time per iteration for the closing ratio.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_CpuMs[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_CpuMs;
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* work;
        const char* ours;
        const char* sdl;
    } pairs[] = {
        {"voices at the output rate", "BM_SoftMixerAtOutputRate", "BM_SdlMixAtOutputRate"},
        {"voices at rates of their own", "BM_SoftMixerResampled", "BM_SdlStreamAndMixResampled"},
    };
    for (const auto& pair : pairs) {
        const double ours = reporter.m_CpuMs[pair.ours];
        const double sdl = reporter.m_CpuMs[pair.sdl];
        if (ours > 0 && sdl > 0)
            std::printf("%s, CPU time per second of audio: ours %.2f ms, SDL %.2f ms, ratio %.2f\n", pair.work, ours,
                        sdl, ours / sdl);
    }
    benchmark::Shutdown();
    return 0;
}
