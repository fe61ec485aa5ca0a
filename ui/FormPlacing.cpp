// Helpers for the dialogs' placing functions.
#include "FormPlacing.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

void SetFixedDialogFrame(QDialog* Dialog, const QSize& ClientSize, bool StaysOnTop) {
  // CustomizeWindowHint with only the title, system menu and close hints leaves out minimize,
  // maximize and context help; MSWindowsFixedSizeDialogHint keeps the frame from resizing on
  // Windows.
  Qt::WindowFlags Flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (StaysOnTop) Flags |= Qt::WindowStaysOnTopHint;
  Dialog->setWindowFlags(Flags);
  Dialog->setFixedSize(ClientSize);
  Dialog->setSizeGripEnabled(false);
}

QString PlainCaption(const QString& Caption) {
  QString Plain;
  Plain.reserve(Caption.size());
  for (qsizetype I = 0; I < Caption.size(); ++I) {
    // "&&" shows one "&"; a single "&" only marks the accelerator.
    if (Caption[I] == QLatin1Char('&')) {
      if (I + 1 < Caption.size() && Caption[I + 1] == QLatin1Char('&')) Plain += QLatin1Char('&');
      ++I;
      if (I < Caption.size() && Caption[I] != QLatin1Char('&')) Plain += Caption[I];
      continue;
    }
    Plain += Caption[I];
  }
  return Plain.trimmed();
}

namespace {

QString CaptionOf(const QWidget* Control) {
  if (const auto* Button = qobject_cast<const QAbstractButton*>(Control)) return Button->text();
  if (const auto* Group = qobject_cast<const QGroupBox*>(Control)) return Group->title();
  if (const auto* Label = qobject_cast<const QLabel*>(Control)) return Label->text();
  return {};
}

}  // namespace

void NameControlsForAccessibility(QWidget* Form) {
  const QList<QWidget*> Controls = Form->findChildren<QWidget*>();
  for (QWidget* Control : Controls) {
    // Unnamed controls are skipped, and so is any control whose placing function already set an
    // accessible name.
    if (Control->objectName().isEmpty() || !Control->accessibleName().isEmpty()) continue;
    QString Name = PlainCaption(CaptionOf(Control));
    // Group frame captions such as " Author : " read better without the colon.
    if (Name.endsWith(QLatin1Char(':'))) Name = Name.chopped(1).trimmed();
    if (Name.isEmpty()) Name = Control->toolTip();
    if (!Name.isEmpty()) Control->setAccessibleName(Name);
  }
}

QFont BoldFont(const QWidget* Control) {
  QFont Font = Control->font();
  Font.setBold(true);
  return Font;
}

void CentreOnScreen(QWidget* Window) {
  QScreen* Screen = Window->screen();
  if (Screen == nullptr) Screen = QGuiApplication::primaryScreen();
  if (Screen == nullptr) return;
  QRect Frame = Window->frameGeometry();
  // The whole frame, title bar included, is centred in the screen's available area, which leaves
  // out panels and taskbars.
  Frame.moveCenter(Screen->availableGeometry().center());
  Window->move(Frame.topLeft());
}
