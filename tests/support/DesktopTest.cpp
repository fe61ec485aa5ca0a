// The desktop helpers against a real QGuiApplication on the offscreen
// platform: clipboard text, the icon lists, and opening a file without a
// shell (the file URL handler is replaced by a recorder).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QObject>
#include <QUrl>
#include <cstdlib>

#include "TempFolder.h"
#include "myDesktop.h"

// Records the URLs the desktop was asked to open.
class TUrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Urls;
 public slots:
  void Open(const QUrl& Url) { Urls.append(Url); }
};

namespace {

TEST(Clipboard, TextRoundTripAsUtf8) {
  QGuiApplication::clipboard()->setText(QStringLiteral("Grüße 文件 0123abcd"));
  EXPECT_EQ(GetClipboardText(), "Grüße 文件 0123abcd");
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(GetClipboardText(), "");
}

TEST(OpenInNotepad, HandsTheFileToTheDesktopAsAFileUrl) {
  TUrlRecorder Recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &Recorder, "Open");
  const TTempFolder Temp;
  const QString Folder = QString::fromStdString(Temp.Path());
  // Characters a shell would act on stay part of the name.
  const QString Name = Folder + QStringLiteral("/log; $(touch pwned) 'x' \"y\" grüße.log");
  EXPECT_TRUE(OpenInNotepad(Name.toStdString()));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(Recorder.Urls.size(), 1);
  EXPECT_EQ(Recorder.Urls.front().toLocalFile(), Name);
  EXPECT_FALSE(QDir(Folder).exists(QStringLiteral("pwned")));
  EXPECT_FALSE(OpenInNotepad(""));
}

TEST(IconLists, SharedListsAndIndexes) {
  TSystemImageList* Large = GetSystemImageList(true);
  TSystemImageList* Small = GetSystemImageList(false);
  ASSERT_NE(Large, nullptr);
  EXPECT_EQ(Large, GetSystemImageList(true));
  EXPECT_EQ(Large->IconSize(), 32);
  EXPECT_EQ(Small->IconSize(), 16);
  EXPECT_TRUE(Large->Icon(-1).isNull());
  EXPECT_TRUE(Large->Pixmap(Large->Count()).isNull());
  EXPECT_EQ(GetShellIconIndex("", 0), -1);

  const TTempFolder Temp;
  const std::string Text = Temp / "missing.txt";
  const std::string& Folder = Temp.Path();
  for (const std::string& File : {Text, Folder}) {
    int Index = GetShellIconIndex(File, 0);
    // The offscreen platform may have no icon theme: then there is no icon.
    if (Index < 0) continue;
    EXPECT_EQ(GetShellIconIndex(File, 0), Index);
    EXPECT_FALSE(Large->Icon(Index).isNull());
    EXPECT_FALSE(Small->Icon(Index).isNull());
    EXPECT_LT(Index, Large->Count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The tests need no display; CTest sets the same.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "DesktopTest.moc"
