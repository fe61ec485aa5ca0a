// A page control whose tabs all have one fixed width, as the dialogs'
// layouts are drawn (80 pixels in the settings dialog, 210 in the about
// dialog), instead of each tab as wide as its caption.
#pragma once

#include <QTabBar>
#include <QTabWidget>

class TFixedWidthTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit TFixedWidthTabBar(int TabWidth, QWidget* Parent = nullptr);
  int TabWidth() const { return TabWidth_; }
  // The width the tab's caption would want at the bar's font (the toolkit's
  // own measure), to tell whether a caption fits TabWidth().
  int NaturalTabWidth(int Index) const { return QTabBar::tabSizeHint(Index).width(); }

 protected:
  QSize tabSizeHint(int Index) const override;
  QSize minimumTabSizeHint(int Index) const override { return tabSizeHint(Index); }

 private:
  int TabWidth_;
};

class TFixedTabWidget : public QTabWidget {
  Q_OBJECT
 public:
  explicit TFixedTabWidget(int TabWidth, QWidget* Parent = nullptr);
  TFixedWidthTabBar* FixedTabBar() const { return Bar_; }

 private:
  TFixedWidthTabBar* Bar_;
};
