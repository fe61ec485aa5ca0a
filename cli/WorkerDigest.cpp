// Runs the window's worker on one path without a window: no owner, so no
// notices are posted; the caller waits for the thread's end instead.
#include "WorkerDigest.h"

#include "myThreads.h"

#include <memory>

TFileDigest DigestFileWithWorker(const std::string& Path, TCodeType Type)
{
  auto Worker = std::make_unique<TCoderThread>();
  Worker->SetFile(Path, Type);
  Worker->Start();  // a thread that cannot be created ends as "FAILED" at once
  Worker->WaitForEnd();
  const std::string Result = Worker->GetFirstResult();
  const std::string Failure = Worker->GetFirstFailure();
  StopAndFreeThread(Worker);

  TFileDigest Digest;
  if (Result.empty() || Result == "FAILED")
  {
    // The worker keeps the cause beside "FAILED"; an empty result without
    // one means its own bookkeeping failed before it reached the file.
    Digest.Error = Failure.empty() ? "Could not be hashed" : Failure;
    return Digest;
  }
  Digest.Ok = true;
  Digest.Digest = Result;
  return Digest;
}
