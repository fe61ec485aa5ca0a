// Where Qt keeps what its own dialogs remember between runs (the file
// dialogs' history and last folder, in "QtProject.conf"): beside Vorbin.ini,
// so that the program writes its settings in one place only and a portable
// copy leaves nothing in the user's home folder.
//
// UI thread only.
#pragma once

// From now on Qt's per-user settings go to the folder of IniFileName (the
// current folder when it names none). Call after InitConfig and before the
// first dialog is made, since a file dialog reads them when it is made.
void KeepToolkitSettingsBesideOurs();
