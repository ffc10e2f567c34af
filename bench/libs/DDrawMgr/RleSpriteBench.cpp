// 200 run-length sprites of 64 by 64 a frame on an 800 by 600 frame, ours
// against SDL's RLE-accelerated colour-key blit of the same sprites, at 16
// and 32 bits. After the runs each depth prints the ratio ours / SDL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/RleSprite.h"
#include "tests/support/PaletteImageWriters.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kSprite = 64, kSprites = 200;

CDDrawMgr& Manager()
{
    static CDDrawMgr* mgr = [] {
        auto* m = new CDDrawMgr();
        m->Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
        return m;
    }();
    return *mgr;
}

DWORD Key(int bpp) { return bpp == 32 ? 0xFF00FF : 0xF81F; }

void SetFormat(int bpp)
{
    if (bpp == 16)
        SetChannelFormat(0xF800, 0x07E0, 0x001F);
    else
        SetChannelFormat(0xFF0000, 0x00FF00, 0x0000FF);
}

// Every other cell of 8 by 8 clear, the rest indices 1..200 (none of them
// the key colour), so that rows are runs of 8.
std::vector<uint8_t> SpritePid()
{
    SRlePidImage image;
    image.width = image.height = kSprite;
    image.palette = MakeTestPalette();
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x)
            image.pixels.push_back(((x / 8) + (y / 8)) % 2 == 0 ? SRlePidImage::kRleClear : (x * 3 + y * 5) % 200 + 1);
    return WriteRlePid(image);
}

POINT SpriteAt(int i) { return POINT{(i * 97) % (kWidth - kSprite), (i * 61) % (kHeight - kSprite)}; }

void OursRleSprites(benchmark::State& state)
{
    const int bpp = static_cast<int>(state.range(0));
    SetFormat(bpp);
    const std::vector<uint8_t> pid = SpritePid();
    CRleSprite sprite;
    if (!sprite.LoadFromPid(pid.data(), pid.size(), bpp)) {
        state.SkipWithError("sprite did not load");
        return;
    }
    CDirSurf* frame = Manager().CreateBlankSurface(kWidth, kHeight, bpp, 0, 0xFFFFFFFFu);
    const RECT source{0, 0, kSprite - 1, kSprite - 1};
    for (auto _ : state)
        for (int i = 0; i < kSprites; ++i) {
            const POINT p = SpriteAt(i);
            sprite.Draw(RECT{p.x, p.y, p.x + kSprite - 1, p.y + kSprite - 1}, frame, source, false, false);
        }
    Manager().DestroySurface(frame);
}

void SdlRleSprites(benchmark::State& state)
{
    const int bpp = static_cast<int>(state.range(0));
    SetFormat(bpp);
    // The same pixels: our sprite drawn over the key colour.
    const std::vector<uint8_t> pid = SpritePid();
    CRleSprite ours;
    ours.LoadFromPid(pid.data(), pid.size(), bpp);
    CDirSurf* picture = Manager().CreateBlankSurface(kSprite, kSprite, bpp, 0, 0xFFFFFFFFu);
    picture->Fill(Key(bpp));
    const RECT all{0, 0, kSprite - 1, kSprite - 1};
    ours.Draw(all, picture, all, false, false);
    const Uint32 format = bpp == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, bpp, format);
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, bpp, format);
    const BYTE* bits = picture->Lock(nullptr);
    for (int y = 0; y < kSprite; ++y)
        std::memcpy(static_cast<BYTE*>(sprite->pixels) + y * sprite->pitch, bits + y * picture->GetPitch(),
                    kSprite * (bpp / 8));
    picture->Unlock();
    Manager().DestroySurface(picture);
    SDL_SetColorKey(sprite, SDL_TRUE | SDL_RLEACCEL, Key(bpp));
    for (auto _ : state)
        for (int i = 0; i < kSprites; ++i) {
            const POINT p = SpriteAt(i);
            SDL_Rect at{p.x, p.y, kSprite, kSprite};
            SDL_BlitSurface(sprite, nullptr, frame, &at);
        }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(frame);
}

BENCHMARK(OursRleSprites)->Arg(16)->Arg(32);
BENCHMARK(SdlRleSprites)->Arg(16)->Arg(32);

// Keeps every repetition's processor time per iteration by name and prints
// the ratio of the medians: the repetitions of ours and SDL's are
// interleaved, so that a busy moment of a shared machine shakes both alike.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name + "/" + run.run_name.args].push_back(run.GetAdjustedCPUTime());
    }
    void PrintRatios()
    {
        std::printf("\nratio ours / SDL RLE colour-key blit, medians (goal: at most 1.0)\n");
        for (auto& [name, ours] : m_times) {
            if (name.rfind("Ours", 0) != 0)
                continue;
            auto sdl = m_times.find("Sdl" + name.substr(4));
            if (sdl != m_times.end() && Median(sdl->second) > 0)
                std::printf("  %-22s %.2f\n", name.substr(4).c_str(), Median(ours) / Median(sdl->second));
        }
    }

private:
    static double Median(std::vector<double>& times)
    {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[times.size() / 2];
    }
    std::map<std::string, std::vector<double>> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    // Interleaved repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=9";
    args.insert(args.begin() + 1, {interleave, repetitions});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
