// The settings dialog: its layout (PlaceControls) and the copies between the
// settings record and the controls.
#include "SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QValidator>

#include "DropDown.h"
#include "FixedTabWidget.h"
#include "FormPlacing.h"
#include "myConfig.h"

namespace {

// The slider's position when the stored priority names no position.
constexpr int NormalPriorityPosition = 3;
// Positions 0 ("Idle") to 6 ("TimeCritical") of the priority list.
constexpr int LastPriorityPosition = 6;
// The separator field takes at most this many characters.
constexpr int SeparatorMaxLength = 5;

// QString::fromStdString reads the bytes as UTF-8.
QString ToQString(const std::string& Text) { return QString::fromStdString(Text); }

// Keeps the separator on one line: an edit that would put a line break into
// it (a paste of several lines) is refused whole, leaving the field as it
// was. A line break saved into Vorbin.ini would split the separator's line.
class TOneLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Returning Invalid makes the line edit drop the whole edit rather than trim it; Position is
  // left unchanged.
  State validate(QString& Input, int& /*Position*/) const override {
    const bool HasBreak = Input.contains(QLatin1Char('\r')) || Input.contains(QLatin1Char('\n'));
    return HasBreak ? Invalid : Acceptable;
  }
};

// The caption is read as Latin-1, so it should hold plain ASCII, as every caption passed here
// does.
QCheckBox* PlaceCheckBox(QWidget* Page, const char* Name, const QRect& Place, const char* Caption) {
  auto* Box = PlaceControl<QCheckBox>(Page, Name, Place);
  Box->setText(QString::fromLatin1(Caption));
  return Box;
}

// The label is placed with an empty size and sized only after the bold font is set, so adjustSize
// measures the bold text; measuring first would leave the label too narrow.
QLabel* PlaceBoldLabel(QWidget* Page, const char* Name, QPoint TopLeft, const char* Caption) {
  auto* Label = PlaceControl<QLabel>(Page, Name, QRect(TopLeft, QSize()));
  Label->setText(QString::fromLatin1(Caption));
  Label->setFont(BoldFont(Label));
  Label->adjustSize();
  return Label;
}

// Every drop-down is 21 pixels high. The buddy link lets the label's shortcut letter, if it has
// one, focus the box. chopped(1) drops the last character of PlainCaption's result, which is the
// trailing colon of each caption passed here.
QComboBox* PlaceDropDown(QWidget* Page, const char* Name, QPoint TopLeft, QLabel* Caption, int Width = 105) {
  auto* Box = PlaceControl<QComboBox>(Page, Name, QRect(TopLeft, QSize(Width, 21)));
  Caption->setBuddy(Box);
  Box->setAccessibleName(PlainCaption(Caption->text()).chopped(1));
  return Box;
}

}  // namespace

// PlaceControls must run first: the control pointers stay null until it has made them, and connect
// needs them.
TForm_Settings::TForm_Settings(QWidget* Parent) : QDialog(Parent) {
  PlaceControls();
  connect(TrackBar_ThreadPriority, &QSlider::valueChanged, this,
          &TForm_Settings::TrackBar_ThreadPriorityChange);
  // Save copies the controls into the record and then closes the dialog as accepted.
  connect(BitBtn_Save, &QPushButton::clicked, this, &TForm_Settings::BitBtn_SaveClick);
  // Cancel, Escape and the window's close button all end the showing
  // through reject(), which copies nothing.
  connect(BitBtn_Close, &QPushButton::clicked, this, &TForm_Settings::BitBtn_CloseClick);
  // FormCreate only picks the first page, so it needs the tab widget that PlaceControls has made.
  FormCreate();
}

void TForm_Settings::PlaceControls() {
  setObjectName(QStringLiteral("Form_Settings"));
  setWindowTitle(QStringLiteral("Settings"));
  // The dialog has a fixed size of 360 by 239 and stays above other windows.
  SetFixedDialogFrame(this, QSize(360, 239), /*StaysOnTop=*/true);

  // The tab widget is 193 pixels high, which leaves the strip from 208 down for the two buttons.
  PageControl_Settings = new TFixedTabWidget(/*TabWidth=*/80, this);
  PageControl_Settings->setObjectName(QStringLiteral("PageControl_Settings"));
  PageControl_Settings->setGeometry(0, 0, 360, 193);
  PageControl_Settings->setAccessibleName(QStringLiteral("Settings pages"));
  auto* TabSheet_General = new QWidget;
  TabSheet_General->setObjectName(QStringLiteral("TabSheet_General"));
  auto* TabSheet_Formats = new QWidget;
  TabSheet_Formats->setObjectName(QStringLiteral("TabSheet_Formats"));
  auto* TabSheet_Priority = new QWidget;
  TabSheet_Priority->setObjectName(QStringLiteral("TabSheet_Priority"));
  PageControl_Settings->addTab(TabSheet_General, QStringLiteral("General"));
  PageControl_Settings->addTab(TabSheet_Formats, QStringLiteral("Formats"));
  PageControl_Settings->addTab(TabSheet_Priority, QStringLiteral("Priority"));

  BitBtn_Save = PlaceControl<QPushButton>(this, "BitBtn_Save", QRect(8, 208, 161, 25));
  BitBtn_Save->setText(QStringLiteral(" Save"));
  BitBtn_Save->setIcon(QIcon(QStringLiteral(":/vorbin/save.png")));
  // As the default button, Save is pressed by Enter from any control that does not use Enter
  // itself.
  BitBtn_Save->setDefault(true);
  BitBtn_Close = PlaceControl<QPushButton>(this, "BitBtn_Close", QRect(192, 208, 161, 25));
  BitBtn_Close->setText(QStringLiteral("Cancel"));

  // Some check boxes and the date format list are a few pixels wider than
  // first drawn, just enough to show their captions whole at the program's
  // font (Liberation Sans, 11 pixels).

  // Page "General".
  QWidget* Page = TabSheet_General;
  CheckBox_BeepOnFinish = PlaceCheckBox(Page, "CheckBox_BeepOnFinish", {40, 16, 97, 17}, "Beep on finish");
  CheckBox_SeperateThousands =
      PlaceCheckBox(Page, "CheckBox_SeperateThousands", {40, 40, 152, 17}, "Seperate thousands, with:");
  Edit_ThousandsSeperator = PlaceControl<QLineEdit>(Page, "Edit_ThousandsSeperator", {192, 40, 25, 17});
  // The length limit applies to typing and pasting alike; the validator refuses line breaks on top
  // of that.
  Edit_ThousandsSeperator->setMaxLength(SeparatorMaxLength);
  Edit_ThousandsSeperator->setValidator(new TOneLineValidator(Edit_ThousandsSeperator));
  // Flat: a thin line instead of the sunken frame, so the text has the
  // field's whole height.
  Edit_ThousandsSeperator->setFrame(false);
  Edit_ThousandsSeperator->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"));
  Edit_ThousandsSeperator->setAccessibleName(QStringLiteral("Thousands separator"));
  CheckBox_FollowShortcutTarget =
      PlaceCheckBox(Page, "CheckBox_FollowShortcutTarget", {40, 64, 138, 17}, "Follow shortcut's target");
  CheckBox_CompareEveryTwoFiles =
      PlaceCheckBox(Page, "CheckBox_CompareEveryTwoFiles", {40, 88, 145, 17}, "Compare every two files");
  CheckBox_RecalculateHashOnHashTypeChange =
      PlaceCheckBox(Page, "CheckBox_RecalculateHashOnHashTypeChange", {40, 112, 265, 17},
                    "Recalculate hash if user changes the hash type");
  CheckBox_CloseOnEscape = PlaceCheckBox(Page, "CheckBox_CloseOnEscape", {40, 136, 214, 17},
                                         "Close application on a press of escape");
  // The focus order runs Beep, Seperate thousands, Follow, Close on escape, the separator field,
  // Compare, Recalculate, which is not the top-to-bottom order of the page.
  setTabOrder(CheckBox_BeepOnFinish, CheckBox_SeperateThousands);
  setTabOrder(CheckBox_SeperateThousands, CheckBox_FollowShortcutTarget);
  setTabOrder(CheckBox_FollowShortcutTarget, CheckBox_CloseOnEscape);
  setTabOrder(CheckBox_CloseOnEscape, Edit_ThousandsSeperator);
  setTabOrder(Edit_ThousandsSeperator, CheckBox_CompareEveryTwoFiles);
  setTabOrder(CheckBox_CompareEveryTwoFiles, CheckBox_RecalculateHashOnHashTypeChange);

  // Page "Formats".
  Page = TabSheet_Formats;
  // Each bold label sits 16 pixels above its drop-down, which PlaceDropDown links to it.
  QLabel* Label_HashType = PlaceBoldLabel(Page, "Label_HashType", {40, 24}, "Hash Type:");
  ComboBox_HashType = PlaceDropDown(Page, "ComboBox_HashType", {40, 40}, Label_HashType);
  CheckBox_UpperCaseHash =
      PlaceCheckBox(Page, "CheckBox_UpperCaseHash", {40, 64, 109, 17}, "Upper case hash");
  QLabel* Label_SizeFormat = PlaceBoldLabel(Page, "Label_SizeFormat", {40, 96}, "Size Format:");
  ComboBox_SizeFormat = PlaceDropDown(Page, "ComboBox_SizeFormat", {40, 112}, Label_SizeFormat);
  QLabel* Label_DateFormat = PlaceBoldLabel(Page, "Label_DateFormat", {200, 24}, "Date Format:");
  ComboBox_DateFormat = PlaceDropDown(Page, "ComboBox_DateFormat", {200, 40}, Label_DateFormat, 107);
  QLabel* Label_TimeFormat = PlaceBoldLabel(Page, "Label_TimeFormat", {200, 96}, "Time Format:");
  ComboBox_TimeFormat = PlaceDropDown(Page, "ComboBox_TimeFormat", {200, 112}, Label_TimeFormat);
  // The focus order on this page runs Time, Size, Date, Hash type, then Upper case.
  setTabOrder(ComboBox_TimeFormat, ComboBox_SizeFormat);
  setTabOrder(ComboBox_SizeFormat, ComboBox_DateFormat);
  setTabOrder(ComboBox_DateFormat, ComboBox_HashType);
  setTabOrder(ComboBox_HashType, CheckBox_UpperCaseHash);

  // Page "Priority".
  Page = TabSheet_Priority;
  auto* GroupBox_ThreadPriority = PlaceControl<QGroupBox>(Page, "GroupBox_ThreadPriority", {8, 16, 337, 73});
  GroupBox_ThreadPriority->setTitle(QStringLiteral("Thread Priority"));
  TrackBar_ThreadPriority =
      PlaceControl<QSlider>(GroupBox_ThreadPriority, "TrackBar_ThreadPriority", {16, 16, 305, 33});
  TrackBar_ThreadPriority->setOrientation(Qt::Horizontal);
  // Seven positions, 0 to 6, with single and page steps both 1, so every arrow or page key moves
  // exactly one position.
  TrackBar_ThreadPriority->setRange(0, LastPriorityPosition);
  TrackBar_ThreadPriority->setSingleStep(1);
  TrackBar_ThreadPriority->setPageStep(1);
  TrackBar_ThreadPriority->setTickInterval(1);
  TrackBar_ThreadPriority->setTickPosition(QSlider::TicksBelow);
  TrackBar_ThreadPriority->setAccessibleName(QStringLiteral("Thread Priority"));
  // The centred label under the slider names the current position; TrackBar_ThreadPriorityChange
  // keeps it up to date.
  Label_ThreadPriority =
      PlaceControl<QLabel>(GroupBox_ThreadPriority, "Label_ThreadPriority", {24, 52, 289, 13});
  Label_ThreadPriority->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  PlaceBoldLabel(Page, "Label_Warning", {16, 112}, "Warning:");
  auto* StaticText_WarningText = PlaceControl<QLabel>(Page, "StaticText_WarningText", {80, 112, 257, 33});
  StaticText_WarningText->setWordWrap(true);
  StaticText_WarningText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StaticText_WarningText->setText(
      QStringLiteral("Do not change this, unless you really sure what you are doing! "
                     "This may effect your system performance!"));

  NameControlsForAccessibility(this);
}

// The first page is chosen only here, at creation, so each later showing opens on whichever page
// was last left open.
void TForm_Settings::FormCreate() { PageControl_Settings->setCurrentIndex(0); }

void TForm_Settings::showEvent(QShowEvent* Event) {
  // Only the program's own showing, not a window system's restore.
  if (!Event->spontaneous()) {
    // The controls are refilled from the record at each showing, so edits dropped by Cancel do not
    // reappear next time.
    FormShow();
    CentreOnScreen(this);
  }
  QDialog::showEvent(Event);
}

// Copies every field of the record into its control. Thread priority is the one field that is
// looked up by name rather than copied directly.
void TForm_Settings::SettingsToControls() {
  CheckBox_SeperateThousands->setChecked(Settings.SeperateThousands);
  CheckBox_BeepOnFinish->setChecked(Settings.BeepOnFinish);
  CheckBox_FollowShortcutTarget->setChecked(Settings.FollowShortcutTarget);
  CheckBox_CompareEveryTwoFiles->setChecked(Settings.CompareEveryTwoFiles);
  CheckBox_RecalculateHashOnHashTypeChange->setChecked(Settings.RecalculateHashOnHashTypeChange);
  CheckBox_CloseOnEscape->setChecked(Settings.CloseOnEscape);

  // QLineEdit::setText cuts the text to maxLength, so a stored separator longer than five
  // characters shows only its first five, and Save then writes those five back.
  Edit_ThousandsSeperator->setText(ToQString(Settings.ThousandsSeperator));

  FillDropDown(ComboBox_HashType, CodeTypeList, Settings.CodeType);
  FillDropDown(ComboBox_SizeFormat, SizeFormatList, Settings.SizeFormat);
  FillDropDown(ComboBox_DateFormat, DateFormatList, Settings.DateFormat);
  FillDropDown(ComboBox_TimeFormat, TimeFormatList, Settings.TimeFormat);

  CheckBox_UpperCaseHash->setChecked(Settings.UpperCaseHash);

  // The stored name must match a position exactly, letter case included;
  // anything else shows (and is saved back as) "Normal".
  int Position = NormalPriorityPosition;
  // The first exact match wins. For example, a stored "Idle" gives position 0, while "idle"
  // matches nothing and gives 3.
  for (std::size_t Index = 0; Index < ThreadPriorityList.size(); ++Index) {
    if (ThreadPriorityList[Index] == Settings.ThreadPriority) {
      Position = static_cast<int>(Index);
      break;
    }
  }
  // setValue clamps the value to the range and emits valueChanged only when the value actually
  // changes.
  TrackBar_ThreadPriority->setValue(Position);
  // The label is updated by hand because a slider already at Position emits no change and would
  // keep a stale name.
  TrackBar_ThreadPriorityChange(TrackBar_ThreadPriority->value());
}

// Runs only from Save; Cancel never reaches it, so the record stays as it was.
void TForm_Settings::ControlsToSettings() {
  Settings.SeperateThousands = CheckBox_SeperateThousands->isChecked();
  Settings.BeepOnFinish = CheckBox_BeepOnFinish->isChecked();
  Settings.FollowShortcutTarget = CheckBox_FollowShortcutTarget->isChecked();
  Settings.CloseOnEscape = CheckBox_CloseOnEscape->isChecked();
  Settings.CompareEveryTwoFiles = CheckBox_CompareEveryTwoFiles->isChecked();
  Settings.RecalculateHashOnHashTypeChange = CheckBox_RecalculateHashOnHashTypeChange->isChecked();

  // toStdString stores the text as UTF-8, the same form in which ToQString reads it back.
  Settings.ThousandsSeperator = Edit_ThousandsSeperator->text().toStdString();

  // The visible text of each drop-down is stored, not its index; an empty drop-down stores an
  // empty string.
  Settings.CodeType = ComboBox_HashType->currentText().toStdString();
  Settings.SizeFormat = ComboBox_SizeFormat->currentText().toStdString();
  Settings.DateFormat = ComboBox_DateFormat->currentText().toStdString();
  Settings.TimeFormat = ComboBox_TimeFormat->currentText().toStdString();

  Settings.UpperCaseHash = CheckBox_UpperCaseHash->isChecked();

  // The slider's value is always within 0 to 6. If ThreadPriorityList holds fewer names than that,
  // an out-of-range position leaves the stored priority unchanged.
  const auto Position = static_cast<std::size_t>(TrackBar_ThreadPriority->value());
  if (Position < ThreadPriorityList.size()) Settings.ThreadPriority = ThreadPriorityList[Position];
}

// A position past the end of the list shows an empty label rather than reading out of bounds.
void TForm_Settings::TrackBar_ThreadPriorityChange(int Position) {
  const auto Index = static_cast<std::size_t>(Position);
  Label_ThreadPriority->setText(Index < ThreadPriorityList.size() ? ToQString(ThreadPriorityList[Index])
                                                                  : QString());
}

// The record is updated before accept(), so it already holds the new values when exec() returns
// Accepted.
void TForm_Settings::BitBtn_SaveClick() {
  ControlsToSettings();
  accept();
}
