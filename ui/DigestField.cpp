// The digest field: rows of 32 characters, copied as one line.
#include "DigestField.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace {

// The row breaks the field inserts, as a selection or the document gives
// them back.
QString WithoutRowBreaks(QString Text) {
  Text.remove(QChar::ParagraphSeparator);
  Text.remove(QChar::LineSeparator);
  Text.remove(QLatin1Char('\n'));
  return Text;
}

}  // namespace

TDigestField::TDigestField(QWidget* Parent, int FontPixelSize, int SingleRowHeight_)
    : QPlainTextEdit(Parent), SingleRowHeight(SingleRowHeight_) {
  QFont Mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Mono.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), Mono.family()});
  Mono.setStyleHint(QFont::Monospace);
  Mono.setFixedPitch(true);
  Mono.setPixelSize(FontPixelSize);
  setFont(Mono);
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setTabChangesFocus(true);
  setFocusPolicy(Qt::StrongFocus);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAcceptDrops(false);
  viewport()->setAcceptDrops(false);
  setFrameShape(QFrame::NoFrame);
  // The rows fill the field; a little room at the left keeps the first
  // character off the line.
  document()->setDocumentMargin(0);
  setViewportMargins(2, 0, 2, 0);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TDigestField::SetText(const QString& Value) {
  const int RowsBefore = Rows();
  Text_ = Value;
  if (RowsFor(static_cast<int>(Value.size())) == 1) {
    setPlainText(Value);
  } else {
    QString Shown;
    for (qsizetype Start = 0; Start < Value.size(); Start += kRowLength) {
      if (Start > 0) Shown += QLatin1Char('\n');
      Shown += Value.mid(Start, kRowLength);
    }
    setPlainText(Shown);
  }
  Update(RowsBefore);
}

void TDigestField::SetMinimumRows(int Rows_) {
  const int RowsBefore = Rows();
  MinimumRows = std::max(1, Rows_);
  Update(RowsBefore);
}

int TDigestField::RowsFor(int Length) {
  if (Length <= kOneRowLength) return 1;
  return (Length + kRowLength - 1) / kRowLength;
}

int TDigestField::Rows() const { return std::max(MinimumRows, RowsFor(static_cast<int>(Text_.size()))); }

int TDigestField::HeightFor(int Rows_) const {
  // A row is as high as the text layout makes it: the font's height rounded
  // up, which can be a pixel more than the rounded metrics say.
  const int RowHeight = qCeil(QFontMetricsF(font()).height());
  return SingleRowHeight + (std::max(1, Rows_) - 1) * RowHeight;
}

QMimeData* TDigestField::createMimeDataFromSelection() const {
  // Owned by the caller (the clipboard or a drag), as Qt's contract says.
  auto* Data = new QMimeData;
  Data->setText(WithoutRowBreaks(textCursor().selectedText()));
  return Data;
}

void TDigestField::Update(int RowsBefore) {
  // Scrolled to the start: a field sized to its rows never needs to scroll.
  moveCursor(QTextCursor::Start);
  if (Rows() != RowsBefore) emit RowsChanged(Rows());
}
