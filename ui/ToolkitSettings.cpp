// Qt's per-user settings pointed at the program folder.
#include "ToolkitSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <string>

#include "myConfig.h"

void KeepToolkitSettingsBesideOurs() {
  const std::size_t Slash = IniFileName.rfind('/');
  const std::string Folder = Slash == std::string::npos ? std::string(".") : IniFileName.substr(0, Slash + 1);
  // Absolute: an empty path would make Qt write at the root of the file
  // system, and a relative one would follow later changes of the current
  // folder.
  const QString Path = QDir(QFile::decodeName(QByteArray::fromStdString(Folder))).absolutePath();
  // On Linux the native format is the INI one; both are set so that no
  // format falls back to the user's configuration folder.
  for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(Format, QSettings::UserScope, Path);
}
