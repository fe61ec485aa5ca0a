// Test entry of the suites that need Qt's event loop without windows:
// GoogleTest inside a QCoreApplication, so that posted events (the worker's
// messages) are delivered. Settings and log paths lead nowhere; tests that
// write point them into a temporary folder of their own.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "myConfig.h"

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  InitConfig("/nonexistent-vorbin-test-folder/");
  return RUN_ALL_TESTS();
}
