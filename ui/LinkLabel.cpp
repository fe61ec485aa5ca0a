// Link text: look and click.
#include "LinkLabel.h"

#include <QMouseEvent>
#include <QPalette>

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  // Only the underline is set: the rest follows the parent's font.
  QFont Underlined;
  Underlined.setUnderline(true);
  setFont(Underlined);
  QPalette Blue = palette();
  Blue.setColor(QPalette::WindowText, Qt::blue);
  setPalette(Blue);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
  // A click is a press and release of the left button over the text.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
    emit Clicked();
    Event->accept();
    return;
  }
  QLabel::mouseReleaseEvent(Event);
}
