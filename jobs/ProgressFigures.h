// The progress figures of a running job: the bar position, the time taken,
// the time left and the speed, computed from the worker's byte counts and
// the elapsed milliseconds. Pure functions, no state; any thread may call.
#pragma once

#include <cstdint>
#include <string>

// What the progress strip shows. An empty text leaves its label empty.
struct TProgressFigures {
  int Position = 0;       // ProgressBar_Status, 0..100
  std::string TimeTaken;  // Label_TimeTaken, "12.345 s"; empty while Elapsed is 0
  std::string TimeLeft;   // Label_TimeLeft, "12.345 s"; empty while Processed is 0
  std::string Speed;      // Label_Speed, "1.234 Mb/s" (10^6 bytes per second); empty while Elapsed is 0
};

// Processed: bytes read so far (0 or more). Total: bytes of the job; a value
// below 1 counts as 1. Elapsed: milliseconds since the job started (paused
// time included). DecimalSeparator: the locale's, put between the whole part
// and the three decimals.
//
// Position is Processed / Total x 100 rounded to the nearest integer, halves
// to even, kept within 0..100. The time left is Total / Processed x Elapsed
// rounded the same way, minus Elapsed, never below 0.
TProgressFigures ComputeProgressFigures(int64_t Processed, int64_t Total, uint32_t Elapsed,
                                        const std::string& DecimalSeparator);

// Writes a count of thousandths with exactly three decimals:
// 12345 -> "12.345", 0 -> "0.000", -5 -> "-0.005".
std::string FormatThousandths(int64_t Thousandths, const std::string& DecimalSeparator);
