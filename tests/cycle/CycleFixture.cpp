// The job cycle test fixture.
#include "CycleFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileQueue.h"
#include "myConfig.h"

std::string OracleDigest(const std::string& Algorithm, const std::string& Data) {
  const EVP_MD* Md = Algorithm == "MD5" ? EVP_md5() : EVP_sha1();
  unsigned char Digest[EVP_MAX_MD_SIZE];
  unsigned int Length = 0;
  EVP_Digest(Data.data(), Data.size(), Digest, &Length, Md, nullptr);
  static const char* const Hex = "0123456789abcdef";
  std::string Text;
  for (unsigned int Index = 0; Index < Length; ++Index) {
    Text += Hex[Digest[Index] >> 4];
    Text += Hex[Digest[Index] & 15];
  }
  return Text;
}

void ExpectResetState(const TRecordingView& View) {
  EXPECT_FALSE(View.Expanded);
  EXPECT_EQ(View.Shown(TJobView::TText::LabeledEdit_Hash), "");
  EXPECT_EQ(View.Shown(TJobView::TText::Label_TimeTaken), "");
  EXPECT_EQ(View.Shown(TJobView::TText::Label_TimeLeft), "");
  EXPECT_EQ(View.Shown(TJobView::TText::Label_Speed), "");
  EXPECT_EQ(View.Position, 0);
  EXPECT_FALSE(View.PauseEnabled);
  EXPECT_FALSE(View.ResumeEnabled);
}

void JobCycleTest::SetUp() {
  ASSERT_TRUE(Dir.isValid());
  Settings = TSettingsRecord{};
  IniFileName = Folder() + "/Vorbin.ini";
  LogFileName = Folder() + "/Vorbin.log";
  ResetFileQueue();
  Cycle = std::make_unique<TJobCycle>(View, [this] { return Tick; });
}

void JobCycleTest::TearDown() {
  Cycle.reset();
  ResetFileQueue();
}

std::string JobCycleTest::Folder() const { return Dir.path().toStdString(); }

std::string JobCycleTest::MakeFile(const std::string& Name, const std::string& Content) {
  const std::string Path = Folder() + "/" + Name;
  std::ofstream File(Path, std::ios::binary | std::ios::trunc);
  File << Content;
  return Path;
}

std::string JobCycleTest::MakeFolder(const std::string& Name) {
  const std::string Path = Folder() + "/" + Name;
  std::filesystem::create_directories(Path);
  return Path;
}

std::string JobCycleTest::ReadLog() const {
  std::ifstream File(LogFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

bool JobCycleTest::LogExists() const { return std::filesystem::exists(LogFileName); }

bool JobCycleTest::WaitUntil(const std::function<bool()>& Done,
                             std::chrono::milliseconds Timeout) {
  const QDeadlineTimer Deadline(Timeout);
  // The timer only wakes the loop so that the deadline is seen.
  QTimer Wake;
  Wake.start(20);
  while (!Done()) {
    if (Deadline.hasExpired()) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void JobCycleTest::Drain() {
  bool Reached = false;
  // A queued call is posted behind every event posted so far.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&Reached] { Reached = true; },
                            Qt::QueuedConnection);
  ASSERT_TRUE(WaitUntil([&Reached] { return Reached; }));
}

bool JobCycleTest::WaitForJobsToEnd() {
  return WaitUntil([this] { return !Cycle->JobUnderWay(); });
}
