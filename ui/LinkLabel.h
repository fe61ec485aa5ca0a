// A text shown as a link (blue, underlined, hand cursor) that reports a click
// of the left mouse button; the text itself stays plain, so what it shows is
// exactly what a click opens.
#pragma once

#include <QLabel>

class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLinkLabel(QWidget* Parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};
