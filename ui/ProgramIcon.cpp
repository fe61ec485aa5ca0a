// The program's icon from the resource PNGs, and its desktop entry's name.
#include "ProgramIcon.h"

QIcon ProgramIcon() {
  QIcon Icon;
  for (const int Size : {16, 32, 48, 64, 128, 256}) {
    Icon.addFile(QStringLiteral(":/vorbin/icons/vorbin-%1.png").arg(Size), QSize(Size, Size));
  }
  return Icon;
}

QString ProgramDesktopFileName() { return QStringLiteral(VORBIN_APP_ID); }
