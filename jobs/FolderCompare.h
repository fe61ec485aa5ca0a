// Comparing two folders by content, for checking a copy or a backup: both
// trees are walked side by side and every name found under either gets one
// row. Two regular files of the same size are read at the same time, one
// thread per side (a copy usually sits on another disk, so the compare takes
// about as long as the slower of the two), and compared byte by byte: no
// digest, so no two different files can ever pass as the same. Files whose
// sizes differ are different without being read, and a pair stops being read
// at its first differing block. A file is read as everywhere else in the
// program: a FIFO or device is never opened, and a file that changes while
// it is read is reported as changed, never as the same or different.
//
// Rows are handed over as they are decided: the walk decides most problems
// (only on one side, sizes that differ, a folder against a file) before the
// contents are read, so they come first.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "BackgroundJob.h"
#include "FolderPairWalk.h"

enum class TCompareStatus : uint8_t {
  Same,
  Different,    // same size, other content
  SizeDiffers,  // different, seen from the sizes alone
  OnlyInA,      // Kind says what it is there
  OnlyInB,
  KindDiffers,  // e.g. a folder on one side and a file on the other
  Unreadable,   // on Side, with the Cause
  Changed,      // on Side: it changed while it was read
  NotRegular,   // a FIFO, socket or device on Side: never opened
};
inline constexpr size_t kCompareStatusCount = 9;

enum class TCompareSide : uint8_t { None, A, B, Both };

struct TCompareRow {
  std::string Name;   // relative to both folders
  std::string Cause;  // the system's words for an unreadable side, else empty
  TCompareStatus Status = TCompareStatus::Same;
  TCompareSide Side = TCompareSide::None;
  TEntryKind KindA = TEntryKind::None;
  TEntryKind KindB = TEntryKind::None;
};

// The figures of a running compare; any thread.
struct TCompareProgress {
  std::atomic<int64_t> Processed{0};  // bytes read, both sides
  std::atomic<int64_t> Total{0};      // bytes to read, both sides, as far as the walk has seen
  std::atomic<bool> Walked{false};    // the walk has ended: Total is final
};

// Compares the folders RootA and RootB (checked with CheckFolderPair
// first), giving each row to OnRow as soon as it is decided, from the
// compare's threads (never two at once). Runs the walk on the calling
// thread (the job's) and the readers on two jobs started within Control;
// returns when all rows are given, or soon after a stop (rows not decided
// then are never given). False when a reader could not be started or the
// compare was stopped.
bool CompareFolders(const std::string& RootA, const std::string& RootB, const TJobControl& Control,
                    TCompareProgress& Progress, const std::function<void(TCompareRow&&)>& OnRow);
