// The program's default font.
#include "ProgramFont.h"

#include <QApplication>

QFont ProgramFont() {
  QFont Font(QStringLiteral("Liberation Sans"));
  // When Liberation Sans is absent, this hint steers font matching to a sans-serif face.
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(11);
  return Font;
}

void ApplyProgramFont() { QApplication::setFont(ProgramFont()); }
