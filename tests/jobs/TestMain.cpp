// Test entry of the job tests: a QCoreApplication (posted events need one)
// around GoogleTest.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "myConfig.h"

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Settings and log paths that lead nowhere; tests that write set their own.
  InitConfig("/nonexistent-vorbin-test-folder/");
  return RUN_ALL_TESTS();
}
