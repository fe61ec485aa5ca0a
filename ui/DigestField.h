// A read-only field that shows a digest whole: monospace, and a digest too
// long for one row (SHA-256, SHA-512) broken into rows of 32 characters, so
// it can be read and checked by eye without scrolling. The field holds the
// digest as one line: reading its text and copying a selection give the
// digest without the row breaks. It takes the focus and lets the user select
// and copy, but not edit. UI thread only.
#pragma once

#include <QPlainTextEdit>
#include <QString>

class QMimeData;

class TDigestField : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Characters a row holds when a text is broken into rows, and the longest
  // text that keeps to one row (a SHA-1 digest's 40).
  static constexpr int kRowLength = 32;
  static constexpr int kOneRowLength = 40;

  // SingleRowHeight is the field's height with one row; the font is the
  // parent's monospace at FontPixelSize.
  TDigestField(QWidget* Parent, int FontPixelSize, int SingleRowHeight);

  // The text as one line, without the row breaks.
  QString Text() const { return Text_; }
  // Shows Value (one line), broken into rows when it is longer than one
  // row holds.
  void SetText(const QString& Value);
  // The field keeps room for at least Rows rows whatever its text (room
  // for a digest that is still to come); 1 is the least.
  void SetMinimumRows(int Rows);

  // Rows a text of Length characters takes: 1 up to kOneRowLength, else one
  // per started kRowLength.
  static int RowsFor(int Length);
  // Rows the field shows now: its text's, at least its minimum.
  int Rows() const;
  // The field's height for Rows rows.
  int HeightFor(int Rows) const;

 signals:
  // Rows() changed; the owner gives the field HeightFor(Rows) and moves
  // what lies under it.
  void RowsChanged(int Rows);

 protected:
  // Copying gives the selected characters as one line.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void Update(int RowsBefore);

  QString Text_;
  int MinimumRows = 1;
  int SingleRowHeight;
};
