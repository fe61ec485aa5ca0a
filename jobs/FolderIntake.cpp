// The walk of dropped folders as a background job.
#include "FolderIntake.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "FileHelpers.h"

namespace {

// The most files one notice hands on: each is examined before it is queued,
// and between two batches the event loop takes keys and clicks.
constexpr size_t kBatchFiles = 1024;

// The error_code overload does not throw: a missing or unreadable path gives false and is then
// passed to Found as a single file.
bool IsFolder(const std::string& Path) {
  std::error_code Error;
  return !Path.empty() && std::filesystem::is_directory(std::filesystem::path(Path), Error);
}

}  // namespace

TFolderIntake::TFolderIntake(std::function<void(const TStringsArray&)> OnFiles_, QObject* Parent)
    : QObject(Parent),
      OnFiles(std::move(OnFiles_)),
      Files(
          [this](TStringsArray& Batch) {
            if (OnFiles) OnFiles(Batch);
          },
          kBatchFiles) {}

// Raising Generation under the lock makes any later Found of the running walk return false, so no
// file of this object is posted after it is gone.
TFolderIntake::~TFolderIntake() {
  {
    const std::lock_guard Guard(Lock);
    ++Generation;
  }
  Job.RequestStop();  // wakes the walk's wait too
}

void TFolderIntake::Add(const TStringsArray& Paths) {
  if (Paths.empty()) return;
  {
    const std::lock_guard Guard(Lock);
    Pending.insert(Pending.end(), Paths.begin(), Paths.end());
  }
  // The job starts on the first Add only; later calls just add to Pending and wake its wait.
  if (!Started) Started = Job.Start([this](const TJobControl& Control) { Walk(Control); });
  Wake.notify_all();
}

void TFolderIntake::Stop() {
  const std::lock_guard Guard(Lock);
  // Files already found by a walk in progress carry the old generation and are dropped by Found,
  // and batches not yet delivered are cleared too.
  ++Generation;
  Pending.clear();
  Files.Clear();
}

bool TFolderIntake::Busy() const {
  const std::lock_guard Guard(Lock);
  return Walking || !Pending.empty() || Files.Waiting();
}

void TFolderIntake::Walk(const TJobControl& Control) {
  std::unique_lock Guard(Lock);
  for (;;) {
    // The wait gives false on a stop request, which ends the job.
    if (!Wake.wait(Guard, Control.StopToken(), [this] { return !Pending.empty(); })) return;
    std::string Path = std::move(Pending.front());
    Pending.pop_front();
    const uint64_t Current = Generation;
    Walking = true;
    // Released for the walk so that Add, Stop and Busy are not held up by file system I/O.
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
  // A file from before a Stop is dropped, and returning false tells the walk to give up.
  if (FileGeneration != Generation) return false;
  Files.Sender().Post(std::move(File));
  return true;
}
