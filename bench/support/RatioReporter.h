// What the benchmarks that race our drawing against SDL's share: one
// DirectDraw manager without a window, the display format and key colour of
// a depth, and a reporter that prints the ratio ours / SDL of each pair of
// benchmarks named "Ours..." and "Sdl..." after the runs (RunRatios runs
// them interleaved and repeated, so that a shared machine's load falls on
// both sides alike).
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirSurf.h"

inline CDDrawMgr& BenchDDrawMgr()
{
    static CDDrawMgr* mgr = [] {
        auto* m = new CDDrawMgr();
        m->Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
        return m;
    }();
    return *mgr;
}

inline DWORD BenchKey(int bpp) { return bpp == 32 ? 0xFF00FF : 0xF81F; }

inline void SetBenchFormat(int bpp)
{
    if (bpp == 16)
        SetChannelFormat(0xF800, 0x07E0, 0x001F);
    else
        SetChannelFormat(0xFF0000, 0x00FF00, 0x0000FF);
}

// Keeps every repetition's time per iteration by name (processor time, which
// a shared machine shakes less than wall time) and prints the ratio of the
// medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                    .push_back(run.GetAdjustedCPUTime());
    }
    void PrintRatios(const char* title)
    {
        std::printf("\nratio ours / SDL, %s\n", title);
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

// Runs every benchmark in nine interleaved repetitions unless the command
// line says otherwise, then prints the ratios under title.
inline int RunRatios(int argc, char** argv, const char* title)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=9";
    args.insert(args.begin() + 1, {interleave, repetitions});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(title);
    return 0;
}
