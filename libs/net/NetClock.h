// Whole seconds for the network's time-outs, deadlines and retry times: a
// steady clock, so that a change of the system time never ends or stretches
// a request.
#pragma once
#include <chrono>
#include <cstdint>

inline int64_t NetTimeSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}
