// The play screen's cost: 1,000 frames of the whole game headless with the
// scripted player playing (mean and worst CPU time a frame), the time SDL
// takes to present one 800 by 600 frame in the same run and the ratio of the
// two, and the time of a level start (dealing, choosing and decoding the
// picture, building the masks and the target panel). Goals: a mean frame
// under 2 ms, a level start under 20 ms.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/shell/GameStateMgr.h"
#include "platform/win32/MessageBox.h"
#include "tests/support/ScriptedPlayer.h"

namespace {
constexpr int kFrames = 1000;
constexpr int kPresents = 300;
constexpr int kLevelStarts = 20;

double Mean(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

// One 800 by 600 frame uploaded and presented through an SDL renderer, in ms of wall time.
double PresentMs()
{
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
    if (!texture)
        return 0;
    std::vector<Uint32> pixels(800 * 600);
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int i = 0; i < kPresents; ++i) {
        std::fill(pixels.begin(), pixels.end(), 0xFF000000u | (i * 0x010203u));
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 800 * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    const double ms = (SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency() / kPresents;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return ms;
}
}  // namespace

int main()
{
    SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    CHeadlessGame game;
    if (!game.Start()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    CScriptedPlayer player(game);
    game.RunUntil([] { return g_nPlayStep == PLAYSTEP_PLAYING && CScriptedPlayer::IsRowInPlace(); }, 20000);

    std::vector<double> frames;
    game.RecordFrameTimes(&frames);
    player.PlayUntil([&] { return frames.size() >= kFrames; }, 60 * 60 * 1000);
    game.RecordFrameTimes(nullptr);
    frames.resize(std::min<size_t>(frames.size(), kFrames));
    const double mean = Mean(frames);
    const double worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());

    std::vector<double> starts;
    auto* play = dynamic_cast<CPlayState*>(g_StateMgr.GetCurrentState());
    for (int i = 0; play && i < kLevelStarts; ++i) {
        const double start = ThreadCpuMs();
        play->SetPlayStep(PLAYSTEP_START_LEVEL);
        starts.push_back(ThreadCpuMs() - start);
        game.RunFor(100);
    }
    const double present = PresentMs();

    std::printf("play screen frames: %zu, words played %d\n", frames.size(), player.GetWordsPlayed());
    std::printf("frame CPU time: mean %.3f ms, worst %.3f ms (goal: mean under 2 ms)\n", mean, worst);
    std::printf("SDL present of one 800x600 frame: %.3f ms; frame / present: %.2f\n", present,
                present > 0 ? mean / present : 0.0);
    std::printf("level start: mean %.3f ms, worst %.3f ms over %zu starts (goal: under 20 ms)\n", Mean(starts),
                starts.empty() ? 0 : *std::max_element(starts.begin(), starts.end()), starts.size());
    game.Stop();
    return 0;
}
