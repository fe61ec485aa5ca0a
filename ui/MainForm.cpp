// The main window of Vorbin.
#include "MainForm.h"

TForm_Main::TForm_Main(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("Form_Main"));
  setWindowTitle(QStringLiteral("Vorbin"));
  resize(480, 364);
}
