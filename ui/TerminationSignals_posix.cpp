// The signal handlers write one byte into a pipe (the only thing a handler
// may safely do here); a socket notifier reads it on the UI thread and closes
// the window.
#include "TerminationSignals.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace {

int SignalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
  const int SavedErrno = errno;
  const char Byte = 1;
  // A full pipe already holds a pending request: losing this byte is fine.
  [[maybe_unused]] const ssize_t Written = ::write(SignalPipe[1], &Byte, 1);
  errno = SavedErrno;
}

}  // namespace

void CloseOnTerminationSignals(QWidget& Window) {
  if (SignalPipe[0] >= 0) return;
  if (::pipe(SignalPipe) != 0) return;
  for (const int End : SignalPipe) {
    ::fcntl(End, F_SETFD, FD_CLOEXEC);
    ::fcntl(End, F_SETFL, O_NONBLOCK);
  }

  // The notifier belongs to the window and goes with it.
  auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &Window);
  QPointer<QWidget> Target(&Window);
  QObject::connect(Notifier, &QSocketNotifier::activated, &Window, [Target] {
    char Drain[64];
    while (::read(SignalPipe[0], Drain, sizeof Drain) > 0) {
    }
    if (Target) Target->close();
  });

  struct sigaction Action = {};
  Action.sa_handler = OnTerminationSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(Signal, &Action, nullptr);
}
