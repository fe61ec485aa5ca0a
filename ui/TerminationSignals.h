// Closing the main window when the session ends or the user interrupts the
// program (SIGTERM at log-out or shutdown, SIGINT from Ctrl+C, SIGHUP when
// the terminal goes away), through the event loop, so that the worker is
// stopped and the settings are saved as on any other close.
#pragma once

class QWidget;

// From now on each of the three signals closes Window from the event loop.
// The handlers stay for the rest of the run, so a second signal during the
// shut-down only asks again and never cuts the settings' save short. Call
// once, on the UI thread, after the application object exists.
void CloseOnTerminationSignals(QWidget& Window);
