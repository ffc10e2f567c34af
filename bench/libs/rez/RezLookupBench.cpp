// Archive lookup by path over a 5,000-item archive, against a hash map of
// the same paths; prints how many times slower the archive is.
#include "libs/rez/RezMgr.h"
#include "tools/rezpack/RezWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Builds one archive and one hash map from the same generated paths, then times lookups in both,
// twice over. The registered benchmarks run first under the benchmark library, stepping through
// the paths one per iteration. After them main times 40 full passes over each container with its
// own clock and divides the two averages. Both stages share the single fixture, so neither pays
// for building it inside a timed loop.
constexpr int kItems = 5000;

struct SFixture {
    // Declared before m_Mgr and so destroyed after it: the bytes handed to OpenFromMemory outlive
    // the manager that was given their address.
    std::vector<uint8_t> m_Archive;
    std::vector<std::string> m_Paths;
    std::unordered_map<std::string, int> m_Map;
    CRezMgr m_Mgr;

    SFixture()
    {
        CRezWriter writer("bench");
        const char* folders[] = {"GAME/IMAGES/BUTTONS", "GAME/IMAGES/TILES", "GAME/SOUNDS", "PLAY/IMAGES", "TITLE/SCREENS"};
        const char* exts[] = {"PNG", "WAV", "ZUF", "OGG"};
        for (int i = 0; i < kItems; ++i) {
            // The number makes each path unique, so the map keeps all 5,000. Item 7 becomes
            // GAME/SOUNDS/ITEM7.OGG, from 7 % 5 = 2 and 7 % 4 = 3.
            std::string path = std::string(folders[i % 5]) + "/ITEM" + std::to_string(i) + "." + exts[i % 4];
            writer.AddItem(path, "x");
            m_Paths.push_back(path);
            m_Map.emplace(path, i);
        }
        m_Archive = writer.Build();
        m_Mgr.OpenFromMemory(m_Archive.data(), m_Archive.size());
    }
};

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

void BM_ArchiveFindItem(benchmark::State& state)
{
    SFixture& f = Fixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.m_Mgr.FindItem(f.m_Paths[i].c_str()));
        i = (i + 1) % f.m_Paths.size();
    }
}
BENCHMARK(BM_ArchiveFindItem);

void BM_UnorderedMapFind(benchmark::State& state)
{
    SFixture& f = Fixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.m_Map.find(f.m_Paths[i]));
        i = (i + 1) % f.m_Paths.size();
    }
}
BENCHMARK(BM_UnorderedMapFind);

template <class Lookup>
double NanosecondsPerLookup(Lookup lookup)
{
    SFixture& f = Fixture();
    const int rounds = 40;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& path : f.m_Paths)
            lookup(path);
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    // The divisor is 40 * 5000 = 200,000 lookups, so a total of 1 ms gives 5 ns each.
    return elapsed.count() / (rounds * static_cast<double>(f.m_Paths.size()));
}
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SFixture& f = Fixture();
    double archive = NanosecondsPerLookup([&](const std::string& p) { benchmark::DoNotOptimize(f.m_Mgr.FindItem(p.c_str())); });
    double map = NanosecondsPerLookup([&](const std::string& p) { benchmark::DoNotOptimize(f.m_Map.find(p)); });
    std::printf("archive lookup %.1f ns, unordered_map %.1f ns: ratio %.2f\n", archive, map, archive / map);
    benchmark::Shutdown();
    return 0;
}
