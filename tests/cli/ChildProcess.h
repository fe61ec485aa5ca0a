// Runs a program as a child process for the tests, with a time limit, and
// collects what it wrote.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct TChildResult {
  int ExitStatus = -1;    // -1 when it did not exit normally
  bool TimedOut = false;  // killed after the time limit
  std::string Out;
  std::string Err;
};

// Runs Program with Args; Input is written to its standard input, which is
// then closed. Kills it after Limit.
TChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& Input = {},
                      std::chrono::milliseconds Limit = std::chrono::seconds(60));

// The same, with the child's standard output a terminal (a pseudo-terminal
// in raw mode, so what Out holds is exactly what the child wrote) and its
// standard input empty.
TChildResult RunChildOnTerminal(const std::string& Program, const std::vector<std::string>& Args,
                                std::chrono::milliseconds Limit = std::chrono::seconds(60));
