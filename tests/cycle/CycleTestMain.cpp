// Test runner of the job cycle tests: GoogleTest inside a QCoreApplication,
// so that the worker's posted events reach the cycle through the event loop.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "myConfig.h"

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Option lists and priority names; each test then points the settings and
  // log files into a temporary folder of its own.
  InitConfig();
  return RUN_ALL_TESTS();
}
