// OpenUrl and its test hook.
#include "OpenUrl.h"

#include <QDesktopServices>
#include <utility>

namespace {
// The one hook that OpenUrl and SetOpenUrlHook share; it stays empty until a hook is set.
std::function<void(const QUrl&)>& Hook() {
  static std::function<void(const QUrl&)> Current;
  return Current;
}
}  // namespace

void OpenUrl(const QUrl& Url) {
  // A set hook replaces the desktop call entirely.
  if (Hook()) {
    Hook()(Url);
    return;
  }
  QDesktopServices::openUrl(Url);
}

void SetOpenUrlHook(std::function<void(const QUrl&)> NewHook) { Hook() = std::move(NewHook); }
