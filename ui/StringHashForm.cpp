// The string hash dialog: its layout (PlaceControls), the key preview for
// Alt+Enter, and the Calculate step.
#include "StringHashForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include "DigestField.h"
#include "DropDown.h"
#include "FormPlacing.h"
#include "digest_text.h"
#include "myConfig.h"

namespace {

QToolButton* PlaceSpeedButton(QWidget* Group, const char* Name, const QRect& Place, const char* Picture,
                              const char* Hint) {
  auto* Button = PlaceControl<QToolButton>(Group, Name, Place);
  Button->setAutoRaise(true);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setIcon(QIcon(QString::fromLatin1(Picture)));
  Button->setToolTip(QString::fromLatin1(Hint));
  return Button;
}

bool IsAltEnter(const QKeyEvent* Key) {
  return (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
         (Key->modifiers() & Qt::AltModifier) != 0;
}

// The designed sizes the result's rows add to.
constexpr QSize kDialogSize(408, 238);
constexpr QRect kResultGroup(16, 168, 377, 57);
constexpr int kResultHeight = 18;

}  // namespace

TForm_StringHash::TForm_StringHash(QWidget* Parent) : QDialog(Parent) {
  PlaceControls();
  connect(Button_Calculate, &QPushButton::clicked, this, &TForm_StringHash::Button_CalculateClick);
  // activated: only the user's picks, never the refill at each showing.
  connect(ComboBox_CodeType, &QComboBox::activated, this, &TForm_StringHash::ComboBox_CodeTypeChange);
  connect(SpeedButton_Paste, &QToolButton::clicked, this, &TForm_StringHash::SpeedButton_PasteClick);
  connect(SpeedButton_Copy, &QToolButton::clicked, this, &TForm_StringHash::SpeedButton_CopyClick);
  connect(Edit_Result, &TDigestField::RowsChanged, this, &TForm_StringHash::FitResultRows);
}

void TForm_StringHash::PlaceControls() {
  setObjectName(QStringLiteral("Form_StringHash"));
  setWindowTitle(QStringLiteral("String Hash"));
  SetFixedDialogFrame(this, kDialogSize);

  auto* GroupBox_String = PlaceControl<QGroupBox>(this, "GroupBox_String", {16, 8, 377, 145});
  GroupBox_String->setTitle(QStringLiteral("String:"));
  Memo_String = PlaceControl<QPlainTextEdit>(GroupBox_String, "Memo_String", {16, 24, 321, 65});
  Memo_String->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo_String->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo_String->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves to the next control; Enter starts a new line.
  Memo_String->setTabChangesFocus(true);
  Memo_String->setAccessibleName(QStringLiteral("String"));
  SpeedButton_Paste = PlaceSpeedButton(GroupBox_String, "SpeedButton_Paste", {336, 24, 23, 65},
                                       ":/vorbin/paste.png", "Paste from Clipboard");
  Button_Calculate = PlaceControl<QPushButton>(GroupBox_String, "Button_Calculate", {16, 104, 201, 25});
  Button_Calculate->setText(QStringLiteral("&Calculate"));
  // Neither the default nor the cancel button: Enter belongs to the memo.
  Button_Calculate->setAutoDefault(false);
  Button_Calculate->setDefault(false);
  ComboBox_CodeType = PlaceControl<QComboBox>(GroupBox_String, "ComboBox_CodeType", {232, 104, 105, 21});
  ComboBox_CodeType->setAccessibleName(QStringLiteral("Hash type"));

  GroupBox_Result = PlaceControl<QGroupBox>(this, "GroupBox_Result", kResultGroup);
  GroupBox_Result->setTitle(QStringLiteral("Result:"));
  // Monospace, a long digest in rows of 32 characters: read whole, copied as
  // one line. Flat: a thin line instead of the sunken frame.
  Edit_Result = new TDigestField(GroupBox_Result, 11, kResultHeight);
  Edit_Result->setObjectName(QStringLiteral("Edit_Result"));
  Edit_Result->setGeometry(16, 24, 320, kResultHeight);
  Edit_Result->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); }"));
  Edit_Result->setAccessibleName(QStringLiteral("Result"));
  SpeedButton_Copy = PlaceSpeedButton(GroupBox_Result, "SpeedButton_Copy", {336, 22, 23, 22},
                                      ":/vorbin/copy.png", "Copy to Clipboard");

  setTabOrder(Memo_String, ComboBox_CodeType);
  setTabOrder(ComboBox_CodeType, Button_Calculate);
  setTabOrder(Button_Calculate, Edit_Result);
  NameControlsForAccessibility(this);

  // Key preview: the dialog sees every key before the focused control.
  const QList<QWidget*> Controls = findChildren<QWidget*>();
  for (QWidget* Control : Controls) Control->installEventFilter(this);
}

bool TForm_StringHash::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    if (IsAltEnter(Key)) {
      // Consumed, so the memo gets no new line.
      if (Event->type() == QEvent::KeyPress) Calculate();
      Event->accept();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TForm_StringHash::showEvent(QShowEvent* Event) {
  // Only the program's own showing, not a window system's restore.
  if (!Event->spontaneous()) {
    FormShow();
    CentreOnScreen(this);
  }
  QDialog::showEvent(Event);
}

void TForm_StringHash::FormShow() {
  FillDropDown(ComboBox_CodeType, CodeTypeList, Settings.CodeType);
  // "none" hashes nothing, so it is never offered.
  // When it was the selected entry, the first entry is selected instead.
  const int None = ComboBox_CodeType->findText(QStringLiteral("none"), Qt::MatchExactly);
  if (None >= 0) {
    const bool NoneSelected = ComboBox_CodeType->currentIndex() == None;
    const QSignalBlocker Quiet(ComboBox_CodeType);
    ComboBox_CodeType->removeItem(None);
    if (NoneSelected || ComboBox_CodeType->currentIndex() < 0) ComboBox_CodeType->setCurrentIndex(0);
  }
}

std::string TForm_StringHash::MemoBytes() const {
  // Each memo line, as the user sees the lines, once, whether it wraps on
  // screen or not; a line break typed with Shift+Enter is a line break too.
  // The raw block texts keep every character as typed (no-break spaces
  // included), unlike the editor's plain-text export.
  static const QString LineEnd = QStringLiteral("\r\n");
  QString Text;
  for (QTextBlock Block = Memo_String->document()->begin(); Block.isValid(); Block = Block.next()) {
    if (Block != Memo_String->document()->begin()) Text += LineEnd;
    QString Line = Block.text();
    Line.replace(QChar::LineSeparator, LineEnd);
    Text += Line;
  }
  return Text.toStdString();
}

void TForm_StringHash::Calculate() {
  const TCodeType Type = CodeTypeFromName(ComboBox_CodeType->currentText().toStdString());
  // The drop-down offers only hash types, one always selected; should it
  // ever hold none, there is nothing to hash.
  if (Type == CodeTypeNone) return;
  std::string Digest = HashText(MemoBytes(), Type);
  QString Result = QString::fromStdString(Digest);
  if (Settings.UpperCaseHash) Result = Result.toUpper();
  Edit_Result->SetText(Result);
  if (Settings.BeepOnFinish) QApplication::beep();
}

void TForm_StringHash::SpeedButton_PasteClick() {
  // The clipboard's text replaces the whole memo (undoable as one step).
  Memo_String->selectAll();
  Memo_String->insertPlainText(QGuiApplication::clipboard()->text());
}

void TForm_StringHash::FitResultRows(int Rows) {
  const int Extra = Edit_Result->HeightFor(Rows) - kResultHeight;
  Edit_Result->resize(Edit_Result->width(), kResultHeight + Extra);
  GroupBox_Result->resize(kResultGroup.width(), kResultGroup.height() + Extra);
  setFixedSize(kDialogSize.width(), kDialogSize.height() + Extra);
}

void TForm_StringHash::SpeedButton_CopyClick() {
  Edit_Result->selectAll();
  Edit_Result->copy();
}
