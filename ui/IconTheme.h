// Where the windows' file and button icons come from.
#pragma once

// Outside a desktop session (a bare X server, the offscreen platform) Qt has
// no icon theme beyond "hicolor", which holds no file-type icons, and may not
// even look in the system's icon folders: then the folders of the XDG data
// directories are searched, and the GNOME theme Adwaita, when installed,
// stands in. A desktop's own theme is left alone. Needs a QGuiApplication.
void UseDesktopIconTheme();
