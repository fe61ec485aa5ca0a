// FillDropDown: an option list into a Qt drop-down list.
#include "DropDown.h"

#include <QSignalBlocker>
#include <algorithm>
#include <iterator>

void FillDropDown(QComboBox* DropDown, const TStringsArray& Options, const std::string& Current) {
  // The blocker stays active until return, after the selection is set, so the clear (which drops
  // the current index to -1) and each addItem also emit nothing.
  const QSignalBlocker Blocker(DropDown);
  DropDown->clear();
  for (const std::string& Option : Options) {
    DropDown->addItem(QString::fromLocal8Bit(Option.data(), static_cast<qsizetype>(Option.size())));
  }
  const auto Match = std::find_if(Options.begin(), Options.end(),
                                  [&](const std::string& Option) { return SameTextNoCase(Option, Current); });
  if (Match != Options.end()) {
    // The entry's index equals the option's position, because each option was added once and in
    // order above.
    DropDown->setCurrentIndex(static_cast<int>(std::distance(Options.begin(), Match)));
  } else {
    DropDown->setCurrentIndex(Options.empty() ? -1 : 0);
  }
}
