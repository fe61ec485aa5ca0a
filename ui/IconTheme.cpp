// Picks a fallback icon theme for sessions without one.
#include "IconTheme.h"

#include <QDir>
#include <QIcon>
#include <QStandardPaths>

void UseDesktopIconTheme() {
  const QString Current = QIcon::themeName();
  // A session whose theme is already set to something other than "hicolor" keeps its theme; only
  // an empty or bare "hicolor" theme is changed.
  if (!Current.isEmpty() && Current != QLatin1String("hicolor")) return;
  QStringList SearchPaths = QIcon::themeSearchPaths();
  for (const QString& Data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString Icons = QDir(Data).filePath(QStringLiteral("icons"));
    // Each data folder's "icons" subfolder is added at most once, and only when it exists.
    if (!SearchPaths.contains(Icons) && QDir(Icons).exists()) SearchPaths << Icons;
  }
  QIcon::setThemeSearchPaths(SearchPaths);
  if (Current.isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
  QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}
