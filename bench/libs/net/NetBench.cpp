// Speed of the network layer: zubenc1 against a plain hex encoding of the
// same bytes, and how long the main thread waits in GetRequestStatus while
// 32 requests run against the loopback server with a fifth dropped and a
// fifth delayed (the longest wait is reported as a counter, in microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "libs/net/Scrambler.h"
#include "libs/net/ZubServerPost.h"
#include "tests/support/LoopbackServer.h"

namespace {

// Gives the same bytes on each run: 7, 138, 13 and so on. As 131 is odd, any 256 bytes in a row
// hold each value once, so no encoder is favoured by repeated input.
std::string Payload(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

void BM_ZubEnc1Encode(benchmark::State& state)
{
    std::string plain = Payload(static_cast<size_t>(state.range(0)));
    // The buffer is allocated once, outside the loop, so only encoding is timed.
    std::vector<char> out(2 * plain.size() + 4);
    for (auto _ : state) {
        EncodeZubEnc1Bytes(plain.data(), plain.size(), out.data(), out.size(), 0);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in plain bytes, here and in the other two coding benchmarks, so their
    // rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_HexEncodeReference(benchmark::State& state)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string plain = Payload(static_cast<size_t>(state.range(0)));
    std::vector<char> out(2 * plain.size() + 1);
    for (auto _ : state) {
        for (size_t i = 0; i < plain.size(); ++i) {
            // The cast matters where char is signed: 0x8A would be negative and the shift would
            // give a negative index. With it the byte becomes "8" and "a". The low half needs no
            // cast, as the mask already yields 0 to 15.
            out[2 * i] = kDigits[static_cast<unsigned char>(plain[i]) >> 4];
            out[2 * i + 1] = kDigits[plain[i] & 15];
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZubEnc1Decode(benchmark::State& state)
{
    std::string plain = Payload(static_cast<size_t>(state.range(0)));
    std::vector<char> letters(2 * plain.size() + 4), back(plain.size());
    // Encoding once beforehand supplies valid input and keeps its cost out of the decoding time.
    EncodeZubEnc1Bytes(plain.data(), plain.size(), letters.data(), letters.size(), 0);
    for (auto _ : state) {
        size_t count = 0;
        DecodeZubEnc1Bytes(letters.data(), back.data(), back.size(), &count, 0);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_StatusWaitUnderLoad(benchmark::State& state)
{
    CLoopbackServer server;
    server.Start();
    server.RouteAllHostsHere();
    // The answer is 60010 bytes long, which fits the 65536-byte buffers below.
    server.AddRoute("/svc", [](const SHttpRequest&) { return SHttpResponse{200, "retval=ok&" + std::string(60000, 'a')}; });
    server.SetFaultPolicy([](const SHttpRequest&, int index) { return FifthDroppedFifthDelayed(index, 200); });
    CZubServerPost queue;
    queue.Init();
    double longestUs = 0;
    long calls = 0;
    for (auto _ : state) {
        // The queue is given the addresses of these buffers, so they must neither move nor go away
        // until the requests are released.
        std::vector<std::vector<char>> answers(32, std::vector<char>(65536));
        std::vector<CZubServerRequest*> handles(32);
        for (int i = 0; i < 32; ++i)
            queue.PostText("games.localhost", "/svc", "q=1", 0, answers[i].data(), 65536, &handles[i], 20, 2, 30);
        bool running = true;
        while (running) {
            // Each pass assumes that all is finished until a request says otherwise, so the loop
            // ends after the first pass in which none is running.
            running = false;
            for (CZubServerRequest* handle : handles) {
                // Only the status call is between the two clock readings; the sleep and the
                // bookkeeping are not part of the wait.
                auto start = std::chrono::steady_clock::now();
                int status = queue.GetRequestStatus(handle);
                double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                longestUs = std::max(longestUs, us);
                ++calls;
                // The status is fetched before this test, so each request is asked in each pass
                // even when an earlier one is still running.
                running = running || status == SPR_RUNNING;
            }
            // The pause keeps the polling from taking a whole core away from the work being waited
            // for.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Release comes after the last request has stopped running and before the answer buffers
        // are destroyed.
        for (CZubServerRequest* handle : handles)
            queue.ReleaseRequest(handle);
    }
    // This is the single longest call over all iterations, not an average.
    state.counters["longest_wait_us"] = longestUs;
    state.counters["status_calls"] = static_cast<double>(calls);
    queue.Term();
    server.Stop();
}

BENCHMARK(BM_ZubEnc1Encode)->Arg(64)->Arg(65536);
BENCHMARK(BM_HexEncodeReference)->Arg(64)->Arg(65536);
BENCHMARK(BM_ZubEnc1Decode)->Arg(64)->Arg(65536);
// Three iterations of 32 requests make 96 in all; the fixed count keeps the run short despite the
// delays.
BENCHMARK(BM_StatusWaitUnderLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
