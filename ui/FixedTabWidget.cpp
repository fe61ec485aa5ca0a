// Page control with fixed-width tabs.
#include "FixedTabWidget.h"

TFixedWidthTabBar::TFixedWidthTabBar(int TabWidth, QWidget* Parent) : QTabBar(Parent), TabWidth_(TabWidth) {
  // With no expanding, no scroll buttons and no elision, each tab keeps TabWidth_ whatever the
  // bar's width or caption length.
  setExpanding(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
}

QSize TFixedWidthTabBar::tabSizeHint(int Index) const {
  // Only the width is replaced; the height stays the toolkit's measure for the caption.
  QSize Size = QTabBar::tabSizeHint(Index);
  Size.setWidth(TabWidth_);
  return Size;
}

TFixedTabWidget::TFixedTabWidget(int TabWidth, QWidget* Parent)
    : QTabWidget(Parent), Bar_(new TFixedWidthTabBar(TabWidth, this)) {
  Bar_->setObjectName(QStringLiteral("TabBar"));
  setTabBar(Bar_);
}
