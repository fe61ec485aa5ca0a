// The verdict row's drawing.
#include "VerdictLabel.h"

#include <QPainter>
#include <QStringList>

#include <utility>

// Plain text, so words holding "<" or "&" are shown exactly as given.
TVerdictLabel::TVerdictLabel(QWidget* Parent) : QLabel(Parent) {
  setObjectName(QStringLiteral("Verdict"));
  setTextFormat(Qt::PlainText);
}

// Empty lines are kept for drawing but left out of the text and the accessible names. For example,
// "OK", "", "Mismatch" gives the text "OK\nMismatch" and the name "OK; Mismatch".
void TVerdictLabel::SetLines(std::vector<TLine> Lines_) {
  Lines = std::move(Lines_);
  QStringList Words;
  // A line without words only makes room (for a button under its verdict).
  for (const TLine& Line : Lines)
    if (!Line.Words.isEmpty()) Words << Line.Words;
  setText(Words.join(QLatin1Char('\n')));
  setAccessibleName(Words.join(QStringLiteral("; ")));
  setAccessibleDescription(accessibleName());
  setToolTip(text());
  update();
}

// Two pixels of spacing are added to the font's height.
int TVerdictLabel::LineHeight() const { return fontMetrics().height() + 2; }

// The label's own text is not drawn; each line is drawn by hand in its own colour, in a row of
// LineHeight.
void TVerdictLabel::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  const QFontMetrics Metrics = fontMetrics();
  int Top = 0;
  for (const TLine& Line : Lines) {
    // The room loses RightMargin; for example, a width of 300 with a margin of 80 leaves 220
    // pixels, and longer words are shortened in the middle.
    const QRect Room(0, Top, width() - Line.RightMargin, LineHeight());
    Painter.setPen(Line.Colour);
    Painter.drawText(Room, Qt::AlignLeft | Qt::AlignVCenter,
                     Metrics.elidedText(Line.Words, Qt::ElideMiddle, Room.width()));
    Top += LineHeight();
  }
}
