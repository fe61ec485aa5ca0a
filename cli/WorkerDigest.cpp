// Runs the window's worker on one path without a window: no owner, so no
// notices are posted; the caller waits for the thread's end instead.
#include "WorkerDigest.h"

#include "CliHost.h"
#include "myThreads.h"

#include <memory>

TFileDigest DigestFileWithWorker(const std::string& Path, TCodeType Type)
{
  auto Worker = std::make_unique<TCoderThread>();
  Worker->SetFile(Path, Type);
  Worker->start();
  Worker->WaitForEnd();
  const std::string Result = Worker->GetFirstResult();
  StopAndFreeThread(Worker);

  TFileDigest Digest;
  if (Result.empty() || Result == "FAILED")
  {
    // The worker keeps only "FAILED"; find the reason by trying again.
    Digest.Error = WhyNotHashable(Path);
    return Digest;
  }
  Digest.Ok = true;
  Digest.Digest = Result;
  return Digest;
}
