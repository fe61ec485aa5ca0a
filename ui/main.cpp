// Start-up of the Vorbin program.
#include <QApplication>

#include "MainForm.h"

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorbin"));
  TForm_Main MainForm;
  MainForm.show();
  return QApplication::exec();
}
