// The program's icon (a hash sign on a rounded square), for the windows'
// title bars and task bar entries.
#pragma once

#include <QIcon>

// The icon at 16, 32, 48, 64, 128 and 256 pixels.
QIcon ProgramIcon();
