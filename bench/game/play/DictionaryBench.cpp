// The dictionary trie against the obvious alternatives, in the same run:
// loading the shipped dictionary, looking words up, and finding the words a
// 7-letter set spells, each beside a sorted std::vector<std::string> with
// binary search and a brute-force anagram finder. Prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/play/WordTree.h"
#include "libs/core/Random.h"

namespace {
// All the word lists are derived from the one trie, so the trie and its alternatives are compared
// on exactly the same words. Building it is slow next to a lookup, which is why it is done once
// and shared.
struct SFixture {
    std::string m_sItem;                 // the trie text of the archive item
    std::string m_sLines;                // the same words, one a line
    std::vector<std::string> m_Sorted;   // the same words, sorted
    std::vector<std::string> m_Queries;  // half words, half near misses
    std::vector<std::string> m_Sets;     // 7-letter sets taken from 7-letter words
    CWordFinder m_Finder;

    SFixture()
    {
        std::ifstream in(TL_DICTIONARY_ITEM, std::ios::binary);
        m_sItem.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_Finder.Init(nullptr, nullptr, true, false, true);
        m_Finder.Deserialize(m_sItem.data(), m_sItem.size());
        CWordTreeIterator it;
        it.Init(&m_Finder);
        for (const char* word = it.First(); word; word = it.Next()) {
            m_Sorted.push_back(word);
            m_sLines += word;
            m_sLines += '\n';
        }
        // Binary search needs this order. The one-word-a-line text keeps the order of the iterator
        // instead.
        std::sort(m_Sorted.begin(), m_Sorted.end());
        // The fixed seed gives the same queries and letter sets in each run, so results can be
        // compared.
        CRandom random(5);
        for (int i = 0; i < 4096; ++i) {
            // Two draws are joined so that the index can reach beyond 32767: draws of 2 and 5 make
            // 65541 before the remainder is taken.
            std::string word = m_Sorted[(random.Next() * 32768 + random.Next()) % m_Sorted.size()];
            // Odd entries get one letter replaced at random. The new letter may equal the old one
            // or form another word, so a near miss is likely but not certain.
            if (i % 2)
                word[random.Next() % word.size()] = static_cast<char>('A' + random.Next() % 26);
            m_Queries.push_back(word);
            // The length is tested after the replacement, so an altered spelling can also become a
            // letter set. At most 64 sets are kept.
            if (word.size() == 7 && m_Sets.size() < 64)
                m_Sets.push_back(word);
        }
    }
};

// Built on the first call. The benchmarks call this before their timed loop, so the building is
// never counted.
SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

// Counts the letters at hand and takes one away for each letter of the word, failing at the first
// shortage: AAB cannot spell ABB, because the count for B goes 1, 0, -1. Both strings must hold
// only A to Z, since each letter is used directly as an array index.
bool Spells(const std::string& letters, const std::string& word)
{
    int left[26] = {};
    for (char c : letters)
        ++left[c - 'A'];
    for (char c : word)
        if (--left[c - 'A'] < 0)
            return false;
    return true;
}

void BM_LoadTrie(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        CWordTree tree;
        tree.Init(nullptr, nullptr, true, false, true);
        benchmark::DoNotOptimize(tree.Deserialize(f.m_sItem.data(), f.m_sItem.size()));
    }
}
BENCHMARK(BM_LoadTrie)->Unit(benchmark::kMillisecond);

void BM_LoadSortedVector(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        std::vector<std::string> words;
        size_t start = 0;
        // Each word ends with a line break, so the last one is found too: for "AB\nCD\n" the start
        // moves 0, 3, 6 and the next search ends the loop.
        for (size_t end; (end = f.m_sLines.find('\n', start)) != std::string::npos; start = end + 1)
            words.emplace_back(f.m_sLines, start, end - start);
        // Sorting belongs to the measured cost, because the lookups depend on it.
        std::sort(words.begin(), words.end());
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_LoadSortedVector)->Unit(benchmark::kMillisecond);

void BM_LookupTrie(benchmark::State& state)
{
    SFixture& f = Fixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.m_Finder.IsWord(f.m_Queries[i].c_str()));
        // Walking through the queries in a circle keeps one word from being measured over and
        // over.
        i = (i + 1) % f.m_Queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupTrie);

void BM_LookupSortedVector(benchmark::State& state)
{
    SFixture& f = Fixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::binary_search(f.m_Sorted.begin(), f.m_Sorted.end(), f.m_Queries[i]));
        i = (i + 1) % f.m_Queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupSortedVector);

void BM_FindWordsTrie(benchmark::State& state)
{
    SFixture& f = Fixture();
    size_t i = 0;
    for (auto _ : state) {
        // The limits 3 and 7 must match the length test in the brute-force benchmark, or the two
        // would do different work.
        benchmark::DoNotOptimize(f.m_Finder.Search(f.m_Sets[i].c_str(), 3, 7));
        i = (i + 1) % f.m_Sets.size();
    }
}
BENCHMARK(BM_FindWordsTrie)->Unit(benchmark::kMicrosecond);

void BM_FindWordsBruteForce(benchmark::State& state)
{
    SFixture& f = Fixture();
    size_t i = 0;
    for (auto _ : state) {
        int found = 0;
        for (const std::string& word : f.m_Sorted)
            found += word.size() >= 3 && word.size() <= 7 && Spells(f.m_Sets[i], word);
        benchmark::DoNotOptimize(found);
        i = (i + 1) % f.m_Sets.size();
    }
}
BENCHMARK(BM_FindWordsBruteForce)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so that the pairs can be compared.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> m_Times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The benchmarks use different units, so times are brought to seconds here: 2 ms divided
        // by 1000 is stored as 0.002.
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* pairs[][3] = {{"load", "BM_LoadTrie", "BM_LoadSortedVector"},
                              {"lookup", "BM_LookupTrie", "BM_LookupSortedVector"},
                              {"7-letter search", "BM_FindWordsTrie", "BM_FindWordsBruteForce"}};
    for (const auto& pair : pairs) {
        auto ours = reporter.m_Times.find(pair[1]), theirs = reporter.m_Times.find(pair[2]);
        // A pair is printed only if both halves ran, so filtering benchmarks on the command line
        // is fine. A ratio above 1 means the trie was faster.
        if (ours != reporter.m_Times.end() && theirs != reporter.m_Times.end())
            std::printf("%s: trie %.3g s, alternative %.3g s, alternative / trie = %.2f\n", pair[0], ours->second,
                        theirs->second, theirs->second / ours->second);
    }
    benchmark::Shutdown();
    return 0;
}
