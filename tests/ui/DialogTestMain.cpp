// main() of the dialog tests: a QApplication with the program's own font, so
// the dialogs are measured as the program shows them.
#include <gtest/gtest.h>

#include <QApplication>

#include "ProgramFont.h"

int main(int argc, char* argv[]) {
  // Test discovery runs this program without the test's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  ApplyProgramFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
