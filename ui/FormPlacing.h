// Small helpers shared by the dialogs' placing functions: a control made at
// its designed place under its design name, the fixed dialog frame, the
// accessible names taken from captions and hints, and centring on the screen.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>

// A new control of kind T owned by Parent, named Name (its objectName), at
// Place (left, top, width, height in logical pixels, relative to Parent).
template <class T>
T* PlaceControl(QWidget* Parent, const char* Name, const QRect& Place) {
  T* Control = new T(Parent);
  Control->setObjectName(QString::fromLatin1(Name));
  Control->setGeometry(Place);
  return Control;
}

// The dialog frame every Vorbin dialog has: a fixed client size, a title and
// a close button but no minimize, maximize or context-help button; on top of
// all other windows when StaysOnTop is set.
void SetFixedDialogFrame(QDialog* Dialog, const QSize& ClientSize, bool StaysOnTop = false);

// The caption a control shows without its accelerator marks ("&") and outer
// blanks: "&Calculate" gives "Calculate", " Save" gives "Save".
QString PlainCaption(const QString& Caption);

// Gives every button, check box, group frame and text of Form that has no
// accessible name yet one: its plain caption, else its hint (tooltip).
// Controls with neither keep what their placing function gave them.
void NameControlsForAccessibility(QWidget* Form);

// Font for a caption drawn in bold: the control's font made bold.
QFont BoldFont(const QWidget* Control);

// Moves Window to the centre of the screen it is on (the primary screen when
// it is on none yet). Window managers that place windows themselves (Wayland)
// may ignore it.
void CentreOnScreen(QWidget* Window);
