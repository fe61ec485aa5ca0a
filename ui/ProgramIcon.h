// The program's icon (a hash sign on a rounded square) for the windows'
// title bars and task bar entries, and the name of its installed desktop
// entry, by which desktops match the running windows to that entry.
#pragma once

#include <QIcon>
#include <QString>

// The icon at 16, 32, 48, 64, 128 and 256 pixels.
QIcon ProgramIcon();

// The desktop entry's name without ".desktop" (the build's VORBIN_APP_ID),
// for QGuiApplication::setDesktopFileName.
QString ProgramDesktopFileName();
