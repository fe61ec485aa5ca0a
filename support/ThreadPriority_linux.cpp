// Thread priority levels on Linux: the idle scheduling class for level 0 and
// a per-thread nice value for the others (Linux keeps nice per thread, so
// setpriority on the thread id touches the calling thread only).
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "FileHelpers.h"

namespace {

// Nice offsets of the levels 0..6 from the process's own nice value; level 0
// uses the idle class instead.
constexpr std::array<int, 7> NiceOffsets = {0, +10, +5, 0, -5, -10, -15};
constexpr int NiceMin = -20;
constexpr int NiceMax = 19;

}  // namespace

void ApplyThreadPriority(int Level) {
  if (Level < 0 || Level >= static_cast<int>(NiceOffsets.size())) return;
  sched_param Param{};
  Param.sched_priority = 0;
  // Every refusal below leaves the thread as it was; no one is told.
  if (Level == 0) {
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &Param);
    return;
  }
  int Policy = 0;
  sched_param Current{};
  if (pthread_getschedparam(pthread_self(), &Policy, &Current) == 0 && Policy == SCHED_IDLE)
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &Param);

  int Offset = NiceOffsets[static_cast<size_t>(Level)];
  if (Offset == 0) return;
  // The process's nice value is its main thread's (the thread whose id is the
  // process id); the offset counts from there, so a second call does not add.
  errno = 0;
  int Base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (Base == -1 && errno != 0) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::clamp(Base + Offset, NiceMin, NiceMax));
}
