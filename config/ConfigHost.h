// Host calls of the settings store: finding the program folder, reading the
// settings file whole and replacing it safely. One implementation per host
// (ConfigHost_posix.cpp), chosen by CMake. UI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Settings files larger than this are refused as unreadable (loading stops
// silently, saving is dropped) rather than read into memory: a real file is
// a few hundred bytes, and 64 MiB still leaves room for absurd but harmless
// ones.
inline constexpr std::size_t MaxSettingsFileSize = std::size_t{64} << 20;

enum class TReadResult {
  Read,     // Text holds the whole file
  Missing,  // no file exists at that path
  Failed,   // a file (or something else) is there but could not be read whole
};

// Reads a regular file of at most MaxSettingsFileSize bytes. Anything but a
// regular file (a folder, a FIFO, a device) is Failed, without blocking.
TReadResult ReadSettingsText(const std::string& FileName, std::string& Text);

// For the savers of whole files (the settings here, checksum lists in the
// support library): the folder part of Path ("." when it names none, "/" for
// the root); and a new file's content written whole, made durable and the
// file closed (Fd is closed in every case): 0, or the errno of the first
// failure (ENOSPC when the system takes no more bytes). Any thread.
std::string FolderOf(const std::string& Path);
int WriteSyncClose(int Fd, std::string_view Content);

// Replaces FileName's content with Content so that the file is always either
// the old one or the whole new one: the new text goes to a fresh file beside
// it, is flushed to disk and renamed over the old one. The old file's
// permission bits are kept; a symbolic link stays a link and its final target
// is replaced, or created when the link dangles (its folder must exist). A
// read-only old file (no owner write bit, or not writable by this process) is
// left as it is: false. On failure the old file is untouched and no new file
// is left.
// Where this process may write the old file but may not make or rename files
// in its folder, the file is written in place instead: the new content over
// the old, cut to length and flushed; a failure midway writes the old content
// back (as far as the system still allows).
bool ReplaceFileContent(const std::string& FileName, std::string_view Content);

// The file that an install puts in place for IsInstalledCopy, as a path
// relative to the executable's folder ("../share/vorbin/installed" with the
// usual folders; the build takes it from the install's folders).
std::string InstallMarker();

// Creates Folder and any missing parents (mode 0700). True when Folder is a
// folder afterwards. An empty Folder is the current folder: true.
bool MakeFolders(const std::string& Folder);

// The folder of the running executable with a trailing "/", or "" when the
// host cannot tell.
std::string ExecutableFolder();

// The per-user configuration folder of the program with a trailing "/":
// $XDG_CONFIG_HOME/Vorbin/ when that variable holds an absolute path, else
// $HOME/.config/Vorbin/ (HOME from the password database when unset or
// empty), or "" when no home is known.
std::string UserConfigFolder();

// True when the program whose executable lies in ExecutableFolder (with a
// trailing "/") was put there by `cmake --install` or a package: the install
// also puts the regular file InstallMarker() in place, which a build folder
// or a copy of the program on its own does not have.
bool IsInstalledCopy(const std::string& ExecutableFolder);

// Where the settings of a program whose executable lies in ExecutableFolder
// live: UserConfigFolder() for an installed copy, whoever runs it (root may
// write into a system prefix, but its files do not belong there); else
// ExecutableFolder itself when it is writable (a build or a portable copy),
// else UserConfigFolder().
std::string ProgramFolderFor(const std::string& ExecutableFolder);

// ProgramFolderFor(ExecutableFolder()).
std::string FindProgramFolder();
