// Modal boxes and dialogs, or the test hook's answers.
#include "ModalBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// A function-local static, created on first use: one hook shared by every box. An empty
// std::function tests false, and then the real windows are shown.
TModalHook& Hook() {
  static TModalHook Current;
  return Current;
}

// Texts may separate their lines with CR alone, which a label does not break.
QString ShownText(QString Text) {
  // CRLF is replaced first so that "a\r\nb" becomes "a\nb"; replacing lone CRs first would give
  // "a\n\nb".
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

QMessageBox::StandardButton ShowBox(QWidget* Parent, TModalRequest::TKind Kind, QMessageBox::Icon Icon,
                                    const QString& Text, QMessageBox::StandardButtons Buttons) {
  if (Hook()) {
    // The hook sees the text unconverted and the application's name as title. Its Button is
    // returned unchanged.
    return Hook()({Kind, QApplication::applicationName(), Text, {}, {}, {}, {}, {}}).Button;
  }
  QMessageBox Box(Icon, QApplication::applicationName(), ShownText(Text), Buttons, Parent);
  // With standard buttons, QMessageBox::exec returns the chosen StandardButton, so the cast is
  // direct.
  const int Result = Box.exec();
  return static_cast<QMessageBox::StandardButton>(Result);
}

}  // namespace

void SetModalHook(TModalHook NewHook) { Hook() = std::move(NewHook); }

void InformationBox(QWidget* Parent, const QString& Text) {
  ShowBox(Parent, TModalRequest::TKind::Information, QMessageBox::Information, Text, QMessageBox::Ok);
}

void WarningBox(QWidget* Parent, const QString& Text) {
  ShowBox(Parent, TModalRequest::TKind::Warning, QMessageBox::Warning, Text, QMessageBox::Ok);
}

QMessageBox::StandardButton YesNoCancelBox(QWidget* Parent, const QString& Text) {
  const QMessageBox::StandardButton Button =
      ShowBox(Parent, TModalRequest::TKind::Question, QMessageBox::Information, Text,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Any other answer becomes Cancel, e.g. Escape, or a hook answering Ok.
  return Button == QMessageBox::Yes || Button == QMessageBox::No ? Button : QMessageBox::Cancel;
}

namespace {

// The same caption goes on the real Cancel button and into the hook's answers.
constexpr const char* kCancelAnswer = "Cancel";

// What the question of BuildChoiceBox tells the hook.
TModalRequest ChoiceRequest(const QString& Text, const QString& First, const QString& Second,
                            TDefaultAnswer Default, bool WithCancel) {
  TModalRequest Request{
      TModalRequest::TKind::Question, QApplication::applicationName(), Text, {}, {}, {}, {}, {}};
  Request.Answers = {First, Second};
  if (WithCancel) Request.Answers.append(QLatin1String(kCancelAnswer));
  Request.DefaultAnswer = Default == TDefaultAnswer::First ? First : Second;
  // The last answer: Second without Cancel, "Cancel" with it. This matches BuildChoiceBox's escape
  // button.
  Request.EscapeAnswer = Request.Answers.back();
  return Request;
}

// Each button of BuildChoiceBox holds its answer's place in this property.
constexpr const char* kAnswerProperty = "vorbinAnswer";
// The values kept in kAnswerProperty: 0, 1 and 2.
enum : int { kFirst, kSecond, kCancel };

// Which answer the box was given; closed without a click, what Escape gives.
int AnswerOf(const QMessageBox& Box) {
  const QAbstractButton* Clicked = Box.clickedButton();
  // clickedButton is null when the box was closed without a click. BuildChoiceBox always sets an
  // escape button, so the fallback is never null for its boxes.
  if (Clicked == nullptr) Clicked = Box.escapeButton();
  return Clicked->property(kAnswerProperty).toInt();
}

}  // namespace

std::unique_ptr<QMessageBox> BuildChoiceBox(QWidget* Parent, const QString& Text, const QString& First,
                                            const QString& Second, TDefaultAnswer Default, bool WithCancel) {
  // Created with no buttons; the captioned buttons are added below.
  auto Box = std::make_unique<QMessageBox>(QMessageBox::Question, QApplication::applicationName(),
                                           ShownText(Text), QMessageBox::NoButton, Parent);
  // Buttons made from captions, not standard buttons: those carry the
  // style's icons. Roles order them as the platform does.
  QPushButton* FirstButton = Box->addButton(First, QMessageBox::AcceptRole);
  FirstButton->setProperty(kAnswerProperty, kFirst);
  // Without Cancel, Second takes the reject role and so answers Escape. With Cancel, Second is an
  // action and Cancel takes the reject role.
  QPushButton* SecondButton =
      Box->addButton(Second, WithCancel ? QMessageBox::ActionRole : QMessageBox::RejectRole);
  SecondButton->setProperty(kAnswerProperty, kSecond);
  QPushButton* Escape = SecondButton;
  if (WithCancel) {
    Escape = Box->addButton(QLatin1String(kCancelAnswer), QMessageBox::RejectRole);
    Escape->setProperty(kAnswerProperty, kCancel);
  }
  Box->setDefaultButton(Default == TDefaultAnswer::First ? FirstButton : SecondButton);
  Box->setEscapeButton(Escape);
  // Returned unshown, so its buttons and default can be examined without running it.
  return Box;
}

bool TwoChoiceBox(QWidget* Parent, const QString& Text, const QString& First, const QString& Second,
                  TDefaultAnswer Default) {
  // Only the hook's Yes means First; every other button gives false.
  if (Hook()) return Hook()(ChoiceRequest(Text, First, Second, Default, false)).Button == QMessageBox::Yes;
  const std::unique_ptr<QMessageBox> Box = BuildChoiceBox(Parent, Text, First, Second, Default, false);
  // exec's return value is not used: for custom buttons QMessageBox gives an opaque value. The
  // answer is read from the clicked button's property instead.
  Box->exec();
  return AnswerOf(*Box) == kFirst;
}

TChoice ChoiceOrCancelBox(QWidget* Parent, const QString& Text, const QString& First, const QString& Second) {
  if (Hook()) {
    // The hook's request uses First as the default, as the real box does.
    switch (Hook()(ChoiceRequest(Text, First, Second, TDefaultAnswer::First, true)).Button) {
      case QMessageBox::Yes:
        return TChoice::First;
      case QMessageBox::No:
        return TChoice::Second;
      default:
        return TChoice::Neither;
    }
  }
  const std::unique_ptr<QMessageBox> Box =
      BuildChoiceBox(Parent, Text, First, Second, TDefaultAnswer::First, true);
  Box->exec();
  const int Answer = AnswerOf(*Box);
  return Answer == kFirst ? TChoice::First : Answer == kSecond ? TChoice::Second : TChoice::Neither;
}

std::optional<QString> InputTextBox(QWidget* Parent, const QString& Title, const QString& Prompt,
                                    const QString& Preset) {
  if (Hook()) {
    const TModalAnswer Answer = Hook()({TModalRequest::TKind::Input, Title, Prompt, Preset, {}, {}, {}, {}});
    // Every button but Ok means cancelled. With Ok, the answer's Text is returned even when empty.
    if (Answer.Button != QMessageBox::Ok) return std::nullopt;
    return Answer.Text;
  }
  const std::unique_ptr<QInputDialog> Dialog = BuildInputBox(Parent, Title, Prompt, Preset);
  if (Dialog->exec() != QDialog::Accepted) return std::nullopt;
  return Dialog->textValue();
}

std::unique_ptr<QInputDialog> BuildInputBox(QWidget* Parent, const QString& Title, const QString& Prompt,
                                            const QString& Preset) {
  auto Dialog = std::make_unique<QInputDialog>(Parent);
  Dialog->setInputMode(QInputDialog::TextInput);
  Dialog->setWindowTitle(Title);
  Dialog->setLabelText(Prompt);
  Dialog->setTextValue(Preset);
  // A pasted digest is checked by eye against the shown one: the field shows
  // the longest digest whole, in the digest field's monospace font, whose
  // characters are narrow enough to keep the box on a 1024-pixel screen.
  if (auto* Field = Dialog->findChild<QLineEdit*>()) {
    // Starts from the system fixed-pitch font. The family list tries the named monospace families
    // first and falls back to the system family.
    QFont Mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Mono.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), Mono.family()});
    Mono.setStyleHint(QFont::Monospace);
    Mono.setFixedPitch(true);
    Mono.setPixelSize(11);
    Field->setFont(Mono);
    const QFontMetrics Metrics(Mono);
    int Widest = 0;
    // The widest advance among the hexadecimal digits, in both cases, bounds every digest
    // character.
    for (const QChar Hex : QStringLiteral("0123456789abcdefABCDEF")) {
      Widest = std::max(Widest, Metrics.horizontalAdvance(Hex));
    }
    // The field's frame and its text margins on both sides.
    constexpr int kFrameAndMargins = 16;
    // Room for 128 digits: with a widest advance of 7 pixels, the minimum is 128*7+16 = 912. If
    // the dialog holds no QLineEdit, the width is left alone.
    Field->setMinimumWidth(128 * Widest + kFrameAndMargins);
  }
  return Dialog;
}

std::optional<QStringList> RunFileDialog(QFileDialog& Dialog, const QString& Preset) {
  if (Hook()) {
    // The hook learns open or save from the dialog's accept mode, and gets its title, the proposed
    // name and the folder's absolute path.
    const auto Kind = Dialog.acceptMode() == QFileDialog::AcceptSave ? TModalRequest::TKind::SaveFile
                                                                     : TModalRequest::TKind::OpenFile;
    const TModalAnswer Answer =
        Hook()({Kind, Dialog.windowTitle(), {}, Preset, Dialog.directory().absolutePath(), {}, {}, {}});
    // Only Cancel rejects; any other button accepts the single file in Text.
    if (Answer.Button == QMessageBox::Cancel) return std::nullopt;
    return QStringList{Answer.Text};
  }
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Dialog.selectedFiles();
}

int ShowModalWindow(QDialog& Dialog) {
  if (Hook()) {
    const TModalAnswer Answer =
        Hook()({TModalRequest::TKind::Window, Dialog.windowTitle(), {}, {}, {}, {}, {}, {}});
    // Only Ok maps to Accepted; every other button the hook gives maps to Rejected.
    return Answer.Button == QMessageBox::Ok ? QDialog::Accepted : QDialog::Rejected;
  }
  return Dialog.exec();
}
