// The check window's controls and where they sit: one function builds them
// all with their captions, accessible names and focus order, in layouts, so
// the window can be resized. The window's behaviour lives in CheckForm.cpp.
#pragma once

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;

struct TCheckFormControls {
  QTableView* Table = nullptr;
  QLabel* Summary = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* Stop = nullptr;
  QCheckBox* ProblemsOnly = nullptr;
  QPushButton* Copy = nullptr;
  QPushButton* Save = nullptr;
  QPushButton* OpenFolder = nullptr;
};

// The window's first size, in logical pixels.
inline constexpr int kCheckFormWidth = 640;
inline constexpr int kCheckFormHeight = 420;

// Builds every control as a child of Window (which owns them) in its layout.
TCheckFormControls PlaceCheckFormControls(QWidget& Window);
