// Waiting in a test for something the event loop brings: runs the loop until
// a condition holds, never sleeping for a fixed time.
#pragma once

#include <chrono>
#include <functional>

// Runs the event loop until Done() holds or Timeout passes; false on timeout.
bool WaitUntil(const std::function<bool()>& Done,
               std::chrono::milliseconds Timeout = std::chrono::seconds(30));
// Runs the event loop until every event posted before the call has been
// handled; false when that takes longer than Timeout.
bool DrainPostedEvents(std::chrono::milliseconds Timeout = std::chrono::seconds(30));
