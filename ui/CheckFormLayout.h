// The check window's controls and where they sit: one function builds them
// all with their captions, accessible names and focus order, in layouts, so
// the window can be resized. The controls of making a list sit on a panel of
// their own above the table, shown only in that mode. The window's
// behaviour lives in CheckForm.cpp.
#pragma once

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;

struct TCheckFormControls {
  // Making a list: the folder, its browse button, the type, the tagged form,
  // the list's name and the button that starts.
  QWidget* MakePanel = nullptr;
  QLineEdit* MakeFolder = nullptr;
  QPushButton* MakeBrowse = nullptr;
  QComboBox* MakeType = nullptr;
  QCheckBox* MakeTagged = nullptr;
  QPushButton* MakeMoreTypes = nullptr;  // further lists from the same read
  QLineEdit* MakeListName = nullptr;
  QPushButton* MakeStart = nullptr;

  QTableView* Table = nullptr;
  QLabel* Summary = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* Stop = nullptr;
  QCheckBox* ProblemsOnly = nullptr;
  QPushButton* Copy = nullptr;
  QPushButton* Save = nullptr;
  QPushButton* OpenFolder = nullptr;
  QPushButton* MakeList = nullptr;        // to the making of a list
  QPushButton* CheckNewList = nullptr;    // checks the list just made
  QPushButton* CompareFolders = nullptr;  // to comparing two folders
  QPushButton* CheckElsewhere = nullptr;  // the same lists, their names in another folder
};

// The window's first size, in logical pixels.
inline constexpr int kCheckFormWidth = 640;
inline constexpr int kCheckFormHeight = 420;

// Builds every control as a child of Window (which owns them) in its layout.
TCheckFormControls PlaceCheckFormControls(QWidget& Window);
