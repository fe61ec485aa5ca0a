// A check shared by the window tests: a digest field shows its whole text at
// once, every row inside the field, nothing scrolled away.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

#include "DigestField.h"

// Fails the test when a character of Field's text lies outside what the
// field shows without scrolling, or when the field leaves its parent.
inline void ExpectShownWhole(const TDigestField& Field) {
  const QWidget* Parent = Field.parentWidget();
  ASSERT_NE(Parent, nullptr);
  EXPECT_TRUE(Parent->rect().contains(Field.geometry())) << Field.objectName().toStdString();
  const QFontMetrics Metrics(Field.font());
  const QWidget* Shown = Field.viewport();
  qreal Height = 0;
  QString Joined;
  for (QTextBlock Row = Field.document()->begin(); Row.isValid(); Row = Row.next()) {
    EXPECT_LE(Metrics.horizontalAdvance(Row.text()), Shown->width()) << Row.text().toStdString();
    Height += Field.document()->documentLayout()->blockBoundingRect(Row).height();
    Joined += Row.text();
  }
  EXPECT_EQ(Joined, Field.Text());
  EXPECT_LE(Height, Shown->height());
  EXPECT_EQ(Field.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(Field.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(Field.verticalScrollBar()->value(), 0);
  EXPECT_EQ(Field.horizontalScrollBar()->value(), 0);
}
