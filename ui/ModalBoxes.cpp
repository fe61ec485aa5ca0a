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

TModalHook& Hook() {
  static TModalHook Current;
  return Current;
}

// Texts may separate their lines with CR alone, which a label does not break.
QString ShownText(QString Text) {
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

QMessageBox::StandardButton ShowBox(QWidget* Parent, TModalRequest::TKind Kind, QMessageBox::Icon Icon,
                                    const QString& Text, QMessageBox::StandardButtons Buttons) {
  if (Hook()) {
    return Hook()({Kind, QApplication::applicationName(), Text, {}, {}}).Button;
  }
  QMessageBox Box(Icon, QApplication::applicationName(), ShownText(Text), Buttons, Parent);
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
  return Button == QMessageBox::Yes || Button == QMessageBox::No ? Button : QMessageBox::Cancel;
}

bool TwoChoiceBox(QWidget* Parent, const QString& Text, const QString& First, const QString& Second) {
  if (Hook()) {
    return Hook()({TModalRequest::TKind::Question, QApplication::applicationName(), Text, {}, {}}).Button ==
           QMessageBox::Yes;
  }
  QMessageBox Box(QMessageBox::Question, QApplication::applicationName(), ShownText(Text),
                  QMessageBox::Yes | QMessageBox::No, Parent);
  Box.button(QMessageBox::Yes)->setText(First);
  Box.button(QMessageBox::No)->setText(Second);
  Box.setDefaultButton(QMessageBox::Yes);
  Box.setEscapeButton(QMessageBox::No);
  return Box.exec() == QMessageBox::Yes;
}

std::optional<QString> InputTextBox(QWidget* Parent, const QString& Title, const QString& Prompt,
                                    const QString& Preset) {
  if (Hook()) {
    const TModalAnswer Answer = Hook()({TModalRequest::TKind::Input, Title, Prompt, Preset, {}});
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
    QFont Mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Mono.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), Mono.family()});
    Mono.setStyleHint(QFont::Monospace);
    Mono.setFixedPitch(true);
    Mono.setPixelSize(11);
    Field->setFont(Mono);
    const QFontMetrics Metrics(Mono);
    int Widest = 0;
    for (const QChar Hex : QStringLiteral("0123456789abcdefABCDEF")) {
      Widest = std::max(Widest, Metrics.horizontalAdvance(Hex));
    }
    // The field's frame and its text margins on both sides.
    constexpr int kFrameAndMargins = 16;
    Field->setMinimumWidth(128 * Widest + kFrameAndMargins);
  }
  return Dialog;
}

std::optional<QStringList> RunFileDialog(QFileDialog& Dialog, const QString& Preset) {
  if (Hook()) {
    const auto Kind = Dialog.acceptMode() == QFileDialog::AcceptSave ? TModalRequest::TKind::SaveFile
                                                                     : TModalRequest::TKind::OpenFile;
    const TModalAnswer Answer =
        Hook()({Kind, Dialog.windowTitle(), {}, Preset, Dialog.directory().absolutePath()});
    if (Answer.Button == QMessageBox::Cancel) return std::nullopt;
    return QStringList{Answer.Text};
  }
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Dialog.selectedFiles();
}

int ShowModalWindow(QDialog& Dialog) {
  if (Hook()) {
    const TModalAnswer Answer = Hook()({TModalRequest::TKind::Window, Dialog.windowTitle(), {}, {}, {}});
    return Answer.Button == QMessageBox::Ok ? QDialog::Accepted : QDialog::Rejected;
  }
  return Dialog.exec();
}
