// Desktop helpers that need QtGui: the clipboard text, the icon list of the
// desktop's icon theme and a file's icon in it, and opening a file in the
// user's text editor. They need a QGuiApplication (or QApplication) and are
// called on its thread only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <cstdint>
#include <string>

class QObject;

// The shared list of file icons, the counterpart of a desktop shell's system
// image list: an icon index (from GetShellIconIndex) names the same icon in
// the large and the small list. The lists belong to this module: callers
// share them and never destroy them.
class TSystemImageList {
 public:
  explicit TSystemImageList(int IconSize) : IconSize_(IconSize) {}

  // Icon edge in pixels: 32 for the large list, 16 for the small one.
  int IconSize() const { return IconSize_; }
  // How many icons the list holds so far.
  int Count() const;
  // The icon at Index; a null icon for an index outside the list (-1 too).
  QIcon Icon(int Index) const;
  // The icon at Index drawn at IconSize(); a null pixmap for an index
  // outside the list.
  QPixmap Pixmap(int Index) const;

 private:
  int IconSize_;
};

// The shared icon list: large (32 px) icons when Large is set, else small
// (16 px) ones. Never null.
TSystemImageList* GetSystemImageList(bool Large);

// The index in the icon lists of the icon of FileName: for an existing file
// or folder the icon of its detected content type; for a missing one the
// icon a file of that name would have (a folder's when Bits has the
// directory bit 0x10), without reading the disk. -1 when the icon theme has
// no icon for it.
int GetShellIconIndex(const std::string& FileName, uint32_t Bits);

// The clipboard's text as UTF-8; empty when it holds no text or when there
// is no application object.
std::string GetClipboardText();

// Opens FileName in the user's default application for it (for the results
// log, the text editor), through the desktop's URL handling: no shell is run
// and the name is never handed to one. Owner is the window asking (unused on
// this host). True when the desktop reports it started.
bool OpenInNotepad(const std::string& FileName, QObject* Owner = nullptr);
