// The walk of dropped folders on a thread of its own.
#include "FolderIntake.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "FileHelpers.h"

namespace {

// The most files one notice hands on: each is examined before it is queued,
// and between two batches the event loop takes keys and clicks.
constexpr size_t kBatchFiles = 1024;

QEvent::Type FilesFoundEvent() {
  static const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return Type;
}

bool IsFolder(const std::string& Path) {
  std::error_code Error;
  return !Path.empty() && std::filesystem::is_directory(std::filesystem::path(Path), Error);
}

}  // namespace

TFolderIntake::TFolderIntake(std::function<void(const TStringsArray&)> OnFiles_, QObject* Parent)
    : QObject(Parent), OnFiles(std::move(OnFiles_)) {}

TFolderIntake::~TFolderIntake() {
  {
    const std::lock_guard Guard(Lock);
    Quit = true;
    ++Generation;
  }
  Wake.notify_all();
  if (Thread.joinable()) Thread.join();
}

void TFolderIntake::Add(const TStringsArray& Paths) {
  if (Paths.empty()) return;
  {
    const std::lock_guard Guard(Lock);
    Pending.insert(Pending.end(), Paths.begin(), Paths.end());
  }
  if (!Thread.joinable()) Thread = std::thread([this] { Walk(); });
  Wake.notify_all();
}

void TFolderIntake::Stop() {
  const std::lock_guard Guard(Lock);
  ++Generation;
  Pending.clear();
  Files.clear();
}

bool TFolderIntake::Busy() const {
  const std::lock_guard Guard(Lock);
  return Walking || !Pending.empty() || !Files.empty();
}

void TFolderIntake::Walk() {
  std::unique_lock Guard(Lock);
  for (;;) {
    Wake.wait(Guard, [this] { return Quit || !Pending.empty(); });
    if (Quit) return;
    std::string Path = std::move(Pending.front());
    Pending.pop_front();
    const uint64_t Current = Generation;
    Walking = true;
    Guard.unlock();
    if (IsFolder(Path)) {
      WalkFolderFiles(Path, true,
                      [this, Current](std::string&& File) { return Found(std::move(File), Current); });
    } else {
      Found(std::move(Path), Current);
    }
    Guard.lock();
    Walking = false;
  }
}

bool TFolderIntake::Found(std::string&& File, uint64_t FileGeneration) {
  const std::lock_guard Guard(Lock);
  if (FileGeneration != Generation) return false;
  Files.push_back(std::move(File));
  // One notice at a time: while one waits, files only gather.
  if (!NoticePosted) {
    NoticePosted = true;
    QCoreApplication::postEvent(this, new QEvent(FilesFoundEvent()));  // Qt takes ownership
  }
  return true;
}

void TFolderIntake::customEvent(QEvent* Event) {
  if (Event->type() != FilesFoundEvent()) return;
  TStringsArray Batch;
  {
    const std::lock_guard Guard(Lock);
    NoticePosted = false;
    const auto Count = static_cast<ptrdiff_t>(std::min(Files.size(), kBatchFiles));
    Batch.assign(std::make_move_iterator(Files.begin()), std::make_move_iterator(Files.begin() + Count));
    Files.erase(Files.begin(), Files.begin() + Count);
    // The rest waits for a later turn of the event loop, behind the input
    // that has come in meanwhile.
    if (!Files.empty()) {
      NoticePosted = true;
      QCoreApplication::postEvent(this, new QEvent(FilesFoundEvent()));
    }
  }
  if (!Batch.empty() && OnFiles) OnFiles(Batch);
}
