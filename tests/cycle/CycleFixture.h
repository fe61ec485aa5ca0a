// Fixture of the job cycle tests: a temporary folder holding the settings
// file, the log and the test files, default settings, an empty queue, a
// recording view, a tick counter the test sets, and event-loop waits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "JobCycle.h"
#include "OracleDigest.h"
#include "RecordingView.h"
#include "TempFolder.h"

// Checks the display's reset state: collapsed, hash and figures empty, bar at
// 0, Pause and Resume disabled.
void ExpectResetState(const TRecordingView& View);

class JobCycleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Folder() const;
  // Creates (or replaces) the file Folder()/Name holding Content; gives its
  // path.
  std::string MakeFile(const std::string& Name, const std::string& Content);
  std::string MakeFolder(const std::string& Name);
  // The log's bytes; empty when there is no log.
  std::string ReadLog() const;
  bool LogExists() const;

  // Runs the event loop until Done() holds or Timeout passes; false on
  // timeout. Never sleeps for a fixed time.
  static bool WaitUntil(const std::function<bool()>& Done,
                        std::chrono::milliseconds Timeout = std::chrono::seconds(30));
  // Runs the event loop until every event posted before the call has been
  // handled.
  static void Drain();
  // Waits until no job is under way: dropped folders have been walked, the
  // job just started has ended, and so have those it started from the queue
  // (or the cycle stalled on a path).
  // Independent of BeepOnFinish, so a test may turn the beep off.
  bool WaitForJobsToEnd();

  TTempFolder Dir;
  TRecordingView View;
  uint32_t Tick = 1000;
  std::unique_ptr<TJobCycle> Cycle;
};
