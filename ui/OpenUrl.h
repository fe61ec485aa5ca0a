// Opening a link in the user's mail program or web browser, through one
// call that tests can replace so that nothing is started while they run.
#pragma once

#include <QUrl>
#include <functional>

// Hands Url to the desktop (QDesktopServices::openUrl), or to the hook set
// with SetOpenUrlHook. The outcome is ignored: with no mail program or
// browser registered nothing visible happens. UI thread only.
void OpenUrl(const QUrl& Url);

// From now on OpenUrl calls Hook instead of the desktop; an empty Hook puts
// the desktop back. For tests.
void SetOpenUrlHook(std::function<void(const QUrl&)> Hook);
