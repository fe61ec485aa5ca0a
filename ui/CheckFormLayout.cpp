// The check window's controls in their layouts.
#include "CheckFormLayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

template <typename T>
T* Named(T* Control, const char* ObjectName, const QString& AccessibleName) {
  Control->setObjectName(QLatin1String(ObjectName));
  Control->setAccessibleName(AccessibleName);
  return Control;
}

}  // namespace

TCheckFormControls PlaceCheckFormControls(QWidget& Window) {
  TCheckFormControls C;
  auto* Page = new QVBoxLayout(&Window);

  C.Table = Named(new QTableView(&Window), "CheckTable", QStringLiteral("Checked files"));
  C.Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  C.Table->setSelectionMode(QAbstractItemView::SingleSelection);
  C.Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  C.Table->setTabKeyNavigation(false);
  C.Table->setWordWrap(false);
  C.Table->verticalHeader()->hide();
  // Rows of one height, so that a list of a million lines is laid out
  // without asking each row for its size.
  C.Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  C.Table->verticalHeader()->setDefaultSectionSize(C.Table->fontMetrics().height() + 6);
  C.Table->horizontalHeader()->setStretchLastSection(false);
  C.Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Page->addWidget(C.Table, 1);

  C.Summary = Named(new QLabel(&Window), "CheckSummary", QStringLiteral("Summary"));
  C.Summary->setWordWrap(true);
  C.Summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  C.Summary->setFocusPolicy(Qt::TabFocus);
  Page->addWidget(C.Summary);

  auto* Running = new QHBoxLayout;
  C.Progress = Named(new QProgressBar(&Window), "CheckProgress", QStringLiteral("Overall progress"));
  C.Progress->setRange(0, 1000);
  C.Progress->setTextVisible(true);
  C.Progress->setFormat(QStringLiteral("%p %"));
  Running->addWidget(C.Progress, 1);
  C.Stop = Named(new QPushButton(QStringLiteral("Stop"), &Window), "CheckStop", QStringLiteral("Stop"));
  Running->addWidget(C.Stop);
  Page->addLayout(Running);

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

  QWidget::setTabOrder(C.Table, C.Summary);
  QWidget::setTabOrder(C.Summary, C.Stop);
  QWidget::setTabOrder(C.Stop, C.ProblemsOnly);
  QWidget::setTabOrder(C.ProblemsOnly, C.OpenFolder);
  QWidget::setTabOrder(C.OpenFolder, C.Copy);
  QWidget::setTabOrder(C.Copy, C.Save);
  return C;
}
