// The check window's controls in their layouts.
#include "CheckFormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Sets the object name, by which tests or styles can find the control, and the name screen readers
// announce. It then hands the same pointer back, so a control can be made, named and stored in one
// expression.
template <typename T>
T* Named(T* Control, const char* ObjectName, const QString& AccessibleName) {
  Control->setObjectName(QLatin1String(ObjectName));
  Control->setAccessibleName(AccessibleName);
  return Control;
}

}  // namespace

// Every control is made with Window or the make panel as its parent, so Qt deletes them with the
// window; the returned struct only holds pointers and owns nothing. Which controls are shown is
// left to the window's modes.
TCheckFormControls PlaceCheckFormControls(QWidget& Window) {
  TCheckFormControls C;
  auto* Page = new QVBoxLayout(&Window);

  C.MakePanel = new QWidget(&Window);
  C.MakePanel->setObjectName(QStringLiteral("MakePanel"));
  // The panel is a grid of five columns: labels in column 0, fields spanning columns 1 to 3,
  // buttons in column 4. No margins, so the panel lines up with the table below it.
  auto* Make = new QGridLayout(C.MakePanel);
  Make->setContentsMargins(0, 0, 0, 0);
  C.MakeFolder = Named(new QLineEdit(C.MakePanel), "MakeFolder", QStringLiteral("Folder to list"));
  auto* FolderLabel = new QLabel(QStringLiteral("&Folder:"), C.MakePanel);
  // A buddy lets the & shortcut in the label's caption move focus to its field.
  FolderLabel->setBuddy(C.MakeFolder);
  C.MakeBrowse = Named(new QPushButton(QStringLiteral("&Browse…"), C.MakePanel), "MakeBrowse",
                       QStringLiteral("Choose the folder"));
  Make->addWidget(FolderLabel, 0, 0);
  Make->addWidget(C.MakeFolder, 0, 1, 1, 3);
  Make->addWidget(C.MakeBrowse, 0, 4);
  C.MakeType = Named(new QComboBox(C.MakePanel), "MakeType", QStringLiteral("Hash type"));
  auto* TypeLabel = new QLabel(QStringLiteral("&Type:"), C.MakePanel);
  TypeLabel->setBuddy(C.MakeType);
  C.MakeTagged = Named(new QCheckBox(QStringLiteral("BSD-style ta&gs"), C.MakePanel), "MakeListTagged",
                       QStringLiteral("BSD-style tags"));
  Make->addWidget(TypeLabel, 1, 0);
  Make->addWidget(C.MakeType, 1, 1);
  Make->addWidget(C.MakeTagged, 1, 2);
  C.MakeMoreTypes = Named(new QPushButton(QStringLiteral("More t&ypes"), C.MakePanel), "MakeMoreTypes",
                          QStringLiteral("More types, each saved as a list of its own"));
  Make->addWidget(C.MakeMoreTypes, 1, 3, 1, 2, Qt::AlignLeft);
  C.MakeListName = Named(new QLineEdit(C.MakePanel), "MakeListName", QStringLiteral("Save the list as"));
  auto* NameLabel = new QLabel(QStringLiteral("Save &as:"), C.MakePanel);
  NameLabel->setBuddy(C.MakeListName);
  C.MakeStart = Named(new QPushButton(QStringLiteral("&Make list"), C.MakePanel), "MakeStart",
                      QStringLiteral("Make list"));
  C.MakeStart->setDefault(true);
  Make->addWidget(NameLabel, 2, 0);
  Make->addWidget(C.MakeListName, 2, 1, 1, 3);
  Make->addWidget(C.MakeStart, 2, 4);
  // Column 3 takes the spare width, so the folder and name fields grow with the window while the
  // type box in column 1 keeps its size.
  Make->setColumnStretch(3, 1);
  Page->addWidget(C.MakePanel);

  C.Table = Named(new QTableView(&Window), "CheckTable", QStringLiteral("Checked files"));
  // One whole row is selected at a time and nothing is editable, as each row stands for one file
  // or name. Tab leaves the table instead of moving between cells.
  C.Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  C.Table->setSelectionMode(QAbstractItemView::SingleSelection);
  C.Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  C.Table->setTabKeyNavigation(false);
  C.Table->setWordWrap(false);
  C.Table->verticalHeader()->hide();
  // Rows of one height, so that a list of a million lines is laid out
  // without asking each row for its size.
  C.Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is the font's line height plus 6 px of padding.
  C.Table->verticalHeader()->setDefaultSectionSize(C.Table->fontMetrics().height() + 6);
  // No column stretches by default; each mode sets its own, and the compare mode stretches the
  // name.
  C.Table->horizontalHeader()->setStretchLastSection(false);
  C.Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Page->addWidget(C.Table, 1);

  C.Summary = Named(new QLabel(&Window), "CheckSummary", QStringLiteral("Summary"));
  C.Summary->setWordWrap(true);
  // The summary can be selected and copied, and takes focus by Tab so that keyboard and
  // screen-reader users reach it. It wraps, as a summary may name many counts.
  C.Summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  C.Summary->setFocusPolicy(Qt::TabFocus);
  Page->addWidget(C.Summary);

  auto* Running = new QHBoxLayout;
  C.Progress = Named(new QProgressBar(&Window), "CheckProgress", QStringLiteral("Overall progress"));
  // The bar runs from 0 to 1000, so each step is a tenth of a percent. Callers scale their share
  // to maximum(), and %p shows it as whole percent.
  C.Progress->setRange(0, 1000);
  C.Progress->setTextVisible(true);
  C.Progress->setFormat(QStringLiteral("%p %"));
  Running->addWidget(C.Progress, 1);
  C.Stop = Named(new QPushButton(QStringLiteral("Stop"), &Window), "CheckStop", QStringLiteral("Stop"));
  Running->addWidget(C.Stop);
  Page->addLayout(Running);

  // What to do with the rows on one line, what to do next on a second: on
  // one line together they would not fit a small screen.
  auto* Actions = new QHBoxLayout;
  C.ProblemsOnly = Named(new QCheckBox(QStringLiteral("Show &problems only"), &Window), "CheckProblemsOnly",
                         QStringLiteral("Show problems only"));
  Actions->addWidget(C.ProblemsOnly);
  Actions->addStretch(1);
  C.OpenFolder = Named(new QPushButton(QStringLiteral("&Open containing folder"), &Window), "CheckOpenFolder",
                       QStringLiteral("Open containing folder"));
  Actions->addWidget(C.OpenFolder);
  C.Copy = Named(new QPushButton(QStringLiteral("&Copy report"), &Window), "CheckCopy",
                 QStringLiteral("Copy report"));
  Actions->addWidget(C.Copy);
  C.Save = Named(new QPushButton(QStringLiteral("&Save report…"), &Window), "CheckSave",
                 QStringLiteral("Save report"));
  Actions->addWidget(C.Save);
  Page->addLayout(Actions);
  auto* Next = new QHBoxLayout;
  Next->addStretch(1);
  C.CheckNewList = Named(new QPushButton(QStringLiteral("C&heck the new list"), &Window), "CheckNewList",
                         QStringLiteral("Check the new list"));
  Next->addWidget(C.CheckNewList);
  C.CheckElsewhere = Named(new QPushButton(QStringLiteral("Check in a&nother folder…"), &Window),
                           "CheckElsewhere", QStringLiteral("Check in another folder"));
  Next->addWidget(C.CheckElsewhere);
  C.MakeList = Named(new QPushButton(QStringLiteral("&Make a list…"), &Window), "CheckMakeList",
                     QStringLiteral("Make a list"));
  Next->addWidget(C.MakeList);
  C.CompareFolders = Named(new QPushButton(QStringLiteral("Compare t&wo folders…"), &Window),
                           "CheckCompareFolders", QStringLiteral("Compare two folders"));
  Next->addWidget(C.CompareFolders);
  Page->addLayout(Next);

  // Focus moves in reading order: the make panel, then the table, summary, Stop, the row actions
  // and the next-step buttons. Qt skips whichever of these a mode has hidden.
  QWidget::setTabOrder(C.MakeFolder, C.MakeBrowse);
  QWidget::setTabOrder(C.MakeBrowse, C.MakeType);
  QWidget::setTabOrder(C.MakeType, C.MakeTagged);
  QWidget::setTabOrder(C.MakeTagged, C.MakeMoreTypes);
  QWidget::setTabOrder(C.MakeMoreTypes, C.MakeListName);
  QWidget::setTabOrder(C.MakeListName, C.MakeStart);
  QWidget::setTabOrder(C.MakeStart, C.Table);
  QWidget::setTabOrder(C.Table, C.Summary);
  QWidget::setTabOrder(C.Summary, C.Stop);
  QWidget::setTabOrder(C.Stop, C.ProblemsOnly);
  QWidget::setTabOrder(C.ProblemsOnly, C.OpenFolder);
  QWidget::setTabOrder(C.OpenFolder, C.Copy);
  QWidget::setTabOrder(C.Copy, C.Save);
  QWidget::setTabOrder(C.Save, C.CheckNewList);
  QWidget::setTabOrder(C.CheckNewList, C.CheckElsewhere);
  QWidget::setTabOrder(C.CheckElsewhere, C.MakeList);
  QWidget::setTabOrder(C.MakeList, C.CompareFolders);
  return C;
}
