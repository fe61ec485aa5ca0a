// The program-wide file queue and its lock.
#include "FileQueue.h"

#include <climits>
#include <deque>
#include <mutex>
#include <utility>

#include "ChunkFile.h"

namespace {

struct TFileQueue {
  std::mutex Lock;
  std::deque<std::string> Paths;      // guarded by Lock
  TQueueStatusHandler StatusHandler;  // guarded by Lock
};

TFileQueue& Queue() {
  static TFileQueue Instance;
  return Instance;
}

int CountLocked(const TFileQueue& Q) {
  return Q.Paths.size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(Q.Paths.size());
}

}  // namespace

void SetQueueStatusHandler(TQueueStatusHandler Handler) {
  auto& Q = Queue();
  std::lock_guard Guard(Q.Lock);
  Q.StatusHandler = std::move(Handler);
}

int GetQueueCount() {
  auto& Q = Queue();
  std::lock_guard Guard(Q.Lock);
  return CountLocked(Q);
}

bool IsQueueEmpty() { return GetQueueCount() <= 0; }

void ClearQueue() {
  {
    auto& Q = Queue();
    std::lock_guard Guard(Q.Lock);
    Q.Paths.clear();
  }
  UpdateQueueStatus();
}

std::string TakeFromQueue() {
  std::string Path;
  {
    auto& Q = Queue();
    std::lock_guard Guard(Q.Lock);
    if (!Q.Paths.empty()) {
      Path = std::move(Q.Paths.front());
      Q.Paths.pop_front();
    }
  }
  UpdateQueueStatus();
  return Path;
}

int AddToQueue(const std::string& Path) {
  int Index = -1;
  // The file system is asked before the lock is taken: no lock over I/O.
  if (IsExistingRegularFile(Path)) {
    auto& Q = Queue();
    std::lock_guard Guard(Q.Lock);
    Index = CountLocked(Q);
    Q.Paths.push_back(Path);
  }
  UpdateQueueStatus();
  return Index;
}

int AddFilesToQueue(const std::vector<std::string>& Paths) {
  // The file system is asked first, then the files that qualify enter under
  // the lock at once.
  std::vector<const std::string*> Files;
  Files.reserve(Paths.size());
  for (const std::string& Path : Paths) {
    if (IsExistingRegularFile(Path)) Files.push_back(&Path);
  }
  if (!Files.empty()) {
    auto& Q = Queue();
    std::lock_guard Guard(Q.Lock);
    for (const std::string* File : Files) Q.Paths.push_back(*File);
  }
  UpdateQueueStatus();
  return static_cast<int>(Files.size());
}

void UpdateQueueStatus() {
  int Count = 0;
  TQueueStatusHandler Handler;
  {
    auto& Q = Queue();
    std::lock_guard Guard(Q.Lock);
    Count = CountLocked(Q);
    Handler = Q.StatusHandler;
  }
  // Called without the lock: the handler may use the queue itself.
  if (Handler) Handler(std::to_string(Count) + " file(s) in queue...");
}

void ResetFileQueue() {
  auto& Q = Queue();
  std::lock_guard Guard(Q.Lock);
  Q.Paths.clear();
  Q.StatusHandler = nullptr;
}
