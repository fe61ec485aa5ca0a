// GoogleTest inside a QApplication on the offscreen platform, with the
// program's font and icon theme, for the window tests.
#include <QApplication>

#include <gtest/gtest.h>

#include "IconTheme.h"
#include "ProgramFont.h"

int main(int argc, char* argv[]) {
  // Test discovery runs this program without the test's environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  ApplyProgramFont();
  UseDesktopIconTheme();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
