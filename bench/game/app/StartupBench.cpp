// Start-up to the first frame: the real program, headless, is started ten
// times and the time from its start to its first presented frame (the
// loading screen) is taken; a minimal SDL program's time to its first frame
// is taken the same way in the same run. Prints both medians and their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GameProcess.h"

namespace {
constexpr int kStarts = 10;
constexpr double kTimeoutMs = 30000;

// Starts the program and polls its standard error for the line; the
// milliseconds from the start until it appeared, or -1.
double TimeToLine(const char* program, const std::string& errorLog, const char* line)
{
    std::filesystem::remove(errorLog);
    CGameProcess process;
    const auto start = std::chrono::steady_clock::now();
    if (!process.Start(program, nullptr, "dummy", errorLog))
        return -1;
    double elapsed = 0;
    for (;;) {
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ReadWholeText(errorLog).find(line) != std::string::npos)
            break;
        if (elapsed > kTimeoutMs || !process.IsRunning()) {
            elapsed = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    process.Close();
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_TimeToFirstFrame(benchmark::State& state)
{
    // A data folder of its own, so that the player's files are never touched.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tl_startup_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "tavelore");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string errorLog = (data / "stderr.log").string();
    for (auto _ : state) {
        std::vector<double> game, minimal;
        for (int i = 0; i < kStarts; ++i) {
            // Taken in turns, so that both see the same machine load.
            game.push_back(TimeToLine(TAVELORE_PATH, errorLog, "Loading screen shown"));
            minimal.push_back(TimeToLine(MINIMAL_PATH, errorLog, "First frame presented"));
            if (game.back() < 0 || minimal.back() < 0) {
                state.SkipWithError("a program did not show its first frame");
                std::filesystem::remove_all(data);
                return;
            }
        }
        const double gameMs = Median(game), minimalMs = Median(minimal);
        state.SetIterationTime(gameMs / 1000.0);
        state.counters["game_ms"] = gameMs;
        state.counters["minimal_sdl_ms"] = minimalMs;
        state.counters["ratio"] = gameMs / minimalMs;
        std::printf("first frame, median of %d starts: game %.1f ms, minimal SDL program %.1f ms, ratio %.2f "
                    "(goal: under 500 ms and a ratio under 3)\n",
                    kStarts, gameMs, minimalMs, gameMs / minimalMs);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TimeToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
