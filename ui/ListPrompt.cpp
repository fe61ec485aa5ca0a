// The question asked for a checksum list given to the main window.
#include "ListPrompt.h"

#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "CheckForm.h"
#include "ChecksumList.h"
#include "ModalBoxes.h"

TStringsArray TakeListsToCheck(QWidget& Owner, const TStringsArray& Paths) {
  TStringsArray Rest;
  for (const std::string& Path : Paths) {
    // Only a path that has a list's name and whose contents hold a proper checksum line is asked
    // about; any other path goes straight to Rest.
    if (IsChecksumListName(Path) && HoldsProperChecksumLine(Path)) {
      const QString Text =
          QStringLiteral("%1 is a checksum list.\n\nCheck the files it lists, or hash this file?")
              .arg(QString::fromStdString(Path));
      const TChoice Choice = ChoiceOrCancelBox(&Owner, Text, QLatin1String(kCheckFilesAnswer),
                                               QLatin1String(kHashThisFileAnswer));
      // Neither (Cancel or Escape) drops the path and First opens a check window and also drops
      // it, so only "Hash this file" falls through to be kept.
      if (Choice == TChoice::Neither) continue;
      if (Choice == TChoice::First) {
        OpenCheckWindow({Path}, &Owner);
        continue;
      }
    }
    Rest.push_back(Path);
  }
  return Rest;
}

void DropWithListPrompt(QWidget& Owner, const TStringsArray& Paths,
                        std::function<void(const TStringsArray&)> Hash) {
  // The name test alone decides here: with no list name among the paths, nothing is deferred and
  // no file is read.
  if (std::none_of(Paths.begin(), Paths.end(),
                   [](const std::string& Path) { return IsChecksumListName(Path); })) {
    Hash(Paths);
    return;
  }
  QMetaObject::invokeMethod(
      &Owner,
      [&Owner, Paths, Hash = std::move(Hash)] {
        const TStringsArray Rest = TakeListsToCheck(Owner, Paths);
        if (!Rest.empty()) Hash(Rest);
      },
      Qt::QueuedConnection);
}
