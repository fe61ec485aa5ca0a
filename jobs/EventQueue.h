// The one call through which work off the window's thread puts an event in
// a window's queue: the file hashing worker's notices and the mailboxes'.
// Any thread.
#pragma once

class QEvent;
class QObject;

// Posts Event (which Qt then owns) to Receiver's thread, as
// QCoreApplication::postEvent does, without waiting.
void PostToEventQueue(QObject* Receiver, QEvent* Event);
