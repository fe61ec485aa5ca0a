// The verdict row under the digest: one line per verdict, each in its own
// colour beside its symbol and words, so that no verdict is told by colour
// alone. Its text (text()) is the lines' words, one line each; screen readers
// get the same words. A line too long for the row ends in "…" and shows whole
// in the tool tip. UI thread only.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include <vector>

class TVerdictLabel : public QLabel {
  Q_OBJECT

 public:
  struct TLine {
    QString Words;  // empty: a line that only makes room, for a button
    QColor Colour;
    int RightMargin = 0;  // pixels at the right kept free (for a button)
  };

  explicit TVerdictLabel(QWidget* Parent);

  // Shows Lines (none: empty).
  void SetLines(std::vector<TLine> Lines);
  // The height of one line.
  int LineHeight() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  std::vector<TLine> Lines;
};
