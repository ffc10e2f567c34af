// Mixing 32 looping voices into one second of 44.1 kHz stereo: our mixer
// (each voice resampled from its own rate, with volume and pan) against
// SDL_MixAudioFormat summing the same count of voices already at the output
// rate. Prints our CPU time per second of audio as a ratio of SDL's.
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

void BM_SoftMixer32Voices(benchmark::State& state)
{
    CSoftMixer mixer(kMixerOutputRate);
    const uint32_t rates[] = {11025, 22050, 44100, 48000};
    for (int i = 0; i < kVoices; ++i) {
        CMixVoice* voice = mixer.AddVoice(Tone(rates[i % 4], 1 + i % 2, 220.0 + i * 20));
        voice->SetRate(rates[i % 4] + 37 * i, kMixerOutputRate);  // every voice off its own rate a little
        voice->SetVolumePan(-100 * (i % 10), -5000 + 300 * i);
        voice->m_bLooping = voice->m_bPlaying = true;
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SoftMixer32Voices)->Unit(benchmark::kMillisecond);

void BM_SdlMixAudioFormat32Voices(benchmark::State& state)
{
    std::vector<std::shared_ptr<CMixSamples>> sources;
    for (int i = 0; i < kVoices; ++i)
        sources.push_back(Tone(kMixerOutputRate, 2, 220.0 + i * 20));
    std::vector<Uint8> out(kFrames * 4);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0);
        for (const auto& source : sources)
            SDL_MixAudioFormat(out.data(), source->bytes.data(), AUDIO_S16SYS, static_cast<Uint32>(out.size()),
                               SDL_MIX_MAXVOLUME * 3 / 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SdlMixAudioFormat32Voices)->Unit(benchmark::kMillisecond);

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
    const double ours = reporter.m_CpuMs["BM_SoftMixer32Voices"];
    const double sdl = reporter.m_CpuMs["BM_SdlMixAudioFormat32Voices"];
    if (ours > 0 && sdl > 0)
        std::printf("CPU time per second of audio: ours %.2f ms, SDL_MixAudioFormat %.2f ms, ratio %.2f\n", ours, sdl,
                    ours / sdl);
    benchmark::Shutdown();
    return 0;
}
