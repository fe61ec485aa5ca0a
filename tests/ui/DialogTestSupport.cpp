// Test support for the dialogs.
#include "DialogTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <cstdlib>

#include "FixedTabWidget.h"
#include "ProgramFont.h"

// InitConfig needs Folder_ already set, which holds because Folder_ is declared after Temp_ and
// takes its path. The record is then reset so each test starts from defaults, whatever an earlier
// test left in it.
TTempSettings::TTempSettings() {
  InitConfig(Folder_.string());
  Settings = TSettingsRecord{};
}

// The body runs before the members are destroyed, so the record is back at its defaults before
// Temp_ goes away.
TTempSettings::~TTempSettings() { Settings = TSettingsRecord{}; }

// For each place, the control is looked up by its object name anywhere under Form, not only among
// direct children.
void ExpectDesignedPlaces(const QWidget& Form, const std::vector<TDesignedPlace>& Places) {
  for (const TDesignedPlace& Designed : Places) {
    const auto* Found = Form.findChild<QWidget*>(QString::fromLatin1(Designed.Name));
    // ASSERT_NE returns from this function alone, so a missing control stops the check of the
    // places after it.
    ASSERT_NE(Found, nullptr) << Designed.Name;
    // A place with an empty size, such as QRect(10, 20, 0, 0), checks only the position; any other
    // place checks the whole geometry.
    if (Designed.Place.size().isEmpty()) {
      EXPECT_EQ(Found->pos(), Designed.Place.topLeft()) << Designed.Name;
    } else {
      EXPECT_EQ(Found->geometry(), Designed.Place) << Designed.Name;
    }
  }
}

namespace {

QString Describe(const QWidget* Control, const QString& Caption, QSize Needs) {
  return QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
      .arg(Control->objectName(), Caption)
      .arg(Needs.width())
      .arg(Needs.height())
      .arg(Control->width())
      .arg(Control->height());
}

// The width a drop-down needs to show Text whole beside its arrow.
int DropDownWidthFor(const QComboBox* Box, const QString& Text) {
  // The option is taken from the box's own state and forced to non-editable, so the style adds the
  // frame and arrow of a plain drop-down around the text's size.
  QStyleOptionComboBox Option;
  Option.initFrom(Box);
  Option.editable = false;
  const QSize Contents(Box->fontMetrics().horizontalAdvance(Text), Box->fontMetrics().height());
  return Box->style()->sizeFromContents(QStyle::CT_ComboBox, &Option, Contents, Box).width();
}

}  // namespace

QStringList ClippedCaptions(QWidget& Form) {
  // Polishing first makes the font and style final before anything is measured.
  Form.ensurePolished();
  QStringList Clipped;
  const QList<QWidget*> Controls = Form.findChildren<QWidget*>();
  for (QWidget* Control : Controls) {
    // Controls without an object name are skipped, so they never appear in the result.
    if (Control->objectName().isEmpty()) continue;
    Control->ensurePolished();
    const int TextHeight = Control->fontMetrics().height();
    // QCheckBox is a QAbstractButton, so check boxes are measured in this branch too.
    if (auto* Button = qobject_cast<QAbstractButton*>(Control);
        Button != nullptr && !Button->text().isEmpty()) {
      // Width as the toolkit measures the caption with its picture and
      // margins; height only for the text itself, since the designed button
      // heights are lower than the style's roomy default.
      const QSize Needs(Button->sizeHint().width(), TextHeight);
      if (Needs.width() > Button->width() || Needs.height() > Button->height())
        Clipped << Describe(Button, Button->text(), Needs);
    } else if (auto* Label = qobject_cast<QLabel*>(Control); Label != nullptr && !Label->text().isEmpty()) {
      // A word-wrapped label can break its lines to fit any width, so only its height at the
      // current width is checked; Needs.width() stays 0 and never fails.
      const QSize Needs =
          Label->wordWrap() ? QSize(0, Label->heightForWidth(Label->width())) : Label->sizeHint();
      if (Needs.width() > Label->width() || Needs.height() > Label->height())
        Clipped << Describe(Label, Label->text(), Needs);
    } else if (auto* Group = qobject_cast<QGroupBox*>(Control);
               Group != nullptr && !Group->title().isEmpty()) {
      // Only the title's width is checked; a height of 0 can never exceed the frame.
      const QSize Needs(Group->minimumSizeHint().width(), 0);
      if (Needs.width() > Group->width()) Clipped << Describe(Group, Group->title(), Needs);
    } else if (auto* Box = qobject_cast<QComboBox*>(Control)) {
      for (int I = 0; I < Box->count(); ++I) {
        // Every entry is measured, not only the current one, because any of them may be chosen.
        // The height needed is the text height plus two pixels.
        const QSize Needs(DropDownWidthFor(Box, Box->itemText(I)), TextHeight + 2);
        if (Needs.width() > Box->width() || Needs.height() > Box->height())
          Clipped << Describe(Box, Box->itemText(I), Needs);
      }
    } else if (auto* Bar = qobject_cast<TFixedWidthTabBar*>(Control)) {
      for (int I = 0; I < Bar->count(); ++I) {
        // Each tab's natural width is compared with the one width the bar gives all its tabs.
        const QSize Needs(Bar->NaturalTabWidth(I), 0);
        if (Needs.width() > Bar->TabWidth()) Clipped << Describe(Bar, Bar->tabText(I), Needs);
      }
    }
  }
  return Clipped;
}

QStringList UnnamedFocusableControls(const QWidget& Form) {
  QStringList Unnamed;
  const QList<QWidget*> Controls = Form.findChildren<QWidget*>();
  for (const QWidget* Control : Controls) {
    // Controls that are unnamed or take no focus are left out.
    if (Control->objectName().isEmpty() || Control->focusPolicy() == Qt::NoFocus) continue;
    if (qobject_cast<const QTabBar*>(Control) != nullptr) continue;  // named by its tabs
    if (Control->accessibleName().isEmpty()) Unnamed << Control->objectName();
  }
  return Unnamed;
}

void ShowModal(QDialog& Dialog) {
  // The modality is set before show(), since Qt does not apply a change to an already visible
  // window until it is shown again.
  Dialog.setWindowModality(Qt::ApplicationModal);
  Dialog.show();
  Dialog.activateWindow();
  // If the window is not active before the wait times out, the test fails here and the function
  // returns.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
}
