// The running game's cost on a still screen: the real program, headless,
// runs to its title screen, and once the title's entry is over its CPU time
// over ten seconds of wall time is taken (the share of one core it takes
// while the screen barely changes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/GameProcess.h"

namespace {
constexpr int kRunSeconds = 10;
constexpr int kTitleEntrySeconds = 2;  // the title's wipe in and its dancing letters' entry

void BM_RunningGameCpuShare(benchmark::State& state)
{
    // A data folder of its own, so that the player's files are never touched.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("tl_cpu_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "tavelore");
    std::ofstream(data / "tavelore" / "Tavelore.ini") << "[Internal]\nEnableLogging=1\n";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        CGameProcess game;
        if (!game.Start(TAVELORE_PATH, nullptr, "dummy", (data / "stderr.log").string()) ||
            !game.WaitForText((data / "stderr.log").string(), "for TITLE state", 60000)) {
            state.SkipWithError("the game did not reach its title");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(kTitleEntrySeconds));
        double cpuBefore = game.CpuMs();
        auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kRunSeconds));
        double cpu = game.CpuMs() - cpuBefore;
        double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count();
        game.Close();
        state.SetIterationTime(wall / 1000.0);
        state.counters["cpu_over_wall"] = cpu / wall;
        std::printf("running game: %.0f ms of CPU in %.0f ms, %.1f %% of a core\n", cpu, wall, 100.0 * cpu / wall);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RunningGameCpuShare)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
