// Helpers of the loopback tests: polling with a bound, never a timed check.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Polls every 5 ms until done() holds or about limitMs passed; true when it held.
inline bool PollUntil(const std::function<bool()>& done, int limitMs = 20000)
{
    for (int waited = 0; waited < limitMs; waited += 5) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}
