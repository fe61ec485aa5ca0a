// Desktop helpers on QtGui: clipboard, theme icons through the content-type
// database, and QDesktopServices for opening files.
#include "myDesktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QUrl>
#include <vector>

namespace {

constexpr int LargeIconSize = 32;
constexpr int SmallIconSize = 16;
constexpr uint32_t DirectoryBit = 0x10;

struct TThemeIcon {
  QString Name;
  QIcon Icon;
};

// The icons handed out so far, one per theme icon name; an index into this
// list is an icon index. Grows only, on the GUI thread.
std::vector<TThemeIcon>& ThemeIcons() {
  static std::vector<TThemeIcon> Icons;
  return Icons;
}

QMimeType ContentTypeOf(const QString& Name, uint32_t Bits) {
  QMimeDatabase Types;
  QFileInfo Info(Name);
  // A regular file's icon follows from its name, as a desktop shell gives
  // it: reading its content would open every file a second time on the
  // window's thread (a stalled network file would freeze the window) and
  // cost more than hashing a small file does. Folders, devices and FIFOs are
  // told apart by their type, never by reading them.
  if (Info.isFile()) return Types.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
  if (Info.exists()) return Types.mimeTypeForFile(Info);
  if (Bits & DirectoryBit) return Types.mimeTypeForName(QStringLiteral("inode/directory"));
  return Types.mimeTypeForFile(Name, QMimeDatabase::MatchExtension);
}

}  // namespace

int TSystemImageList::Count() const { return static_cast<int>(ThemeIcons().size()); }

QIcon TSystemImageList::Icon(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return ThemeIcons()[static_cast<size_t>(Index)].Icon;
}

QPixmap TSystemImageList::Pixmap(int Index) const {
  QIcon Found = Icon(Index);
  return Found.isNull() ? QPixmap() : Found.pixmap(IconSize_, IconSize_);
}

TSystemImageList* GetSystemImageList(bool Large) {
  static TSystemImageList LargeList(LargeIconSize);
  static TSystemImageList SmallList(SmallIconSize);
  return Large ? &LargeList : &SmallList;
}

int GetShellIconIndex(const std::string& FileName, uint32_t Bits) {
  if (FileName.empty()) return -1;
  QMimeType Type = ContentTypeOf(QString::fromStdString(FileName), Bits);
  QString Name = Type.iconName();
  QIcon Icon = QIcon::fromTheme(Name);
  if (Icon.isNull()) {
    Name = Type.genericIconName();
    Icon = QIcon::fromTheme(Name);
  }
  if (Icon.isNull()) return -1;

  std::vector<TThemeIcon>& Icons = ThemeIcons();
  for (size_t I = 0; I < Icons.size(); ++I)
    if (Icons[I].Name == Name) return static_cast<int>(I);
  Icons.push_back({Name, Icon});
  return static_cast<int>(Icons.size() - 1);
}

std::string GetClipboardText() {
  if (qGuiApp == nullptr) return {};
  QClipboard* Clipboard = QGuiApplication::clipboard();
  if (Clipboard == nullptr) return {};
  return Clipboard->text().toStdString();
}

bool OpenInNotepad(const std::string& FileName, QObject* /*Owner*/) {
  if (FileName.empty()) return false;
  QFileInfo Info(QString::fromStdString(FileName));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
}
