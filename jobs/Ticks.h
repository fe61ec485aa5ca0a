// The millisecond tick counter that times a job: 32 bits, wrapping.
//
// The job cycle takes its ticks through TTickCounter so that tests can set
// elapsed times exactly; the program uses SystemTickCount.
#pragma once

#include <cstdint>
#include <functional>

// Gives the counter's current value. Called on the UI thread only.
using TTickCounter = std::function<uint32_t()>;

// Milliseconds of a monotonic clock, truncated to 32 bits: the value wraps
// after about 49.7 days, which the unsigned difference of two readings
// tolerates. Any thread may call it.
uint32_t SystemTickCount();
