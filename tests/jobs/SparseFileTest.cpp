// A 5 GiB sparse file: the worker's SHA-1 equals OpenSSL's over the same
// bytes, the 64-bit counts hold past 4 GiB, and memory stays flat.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "JobTestSupport.h"
#include "myThreads.h"

namespace {

// Resident memory of this process in KiB (VmRSS), 0 when unknown.
long ResidentKiB() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmRSS:", 0) == 0) return std::stol(Line.substr(6));
  return 0;
}

std::string OpenSslSha1OfFile(const std::string& Path) {
  TOpenSslDigest Digest(EVP_sha1());
  std::ifstream In(Path, std::ios::binary);
  std::vector<char> Buffer(1 << 20);
  while (In) {
    In.read(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
    Digest.Update(reinterpret_cast<const uint8_t*>(Buffer.data()), static_cast<size_t>(In.gcount()));
  }
  return Digest.FinalText();
}

TEST(SparseFileTest, FiveGibibytes) {
  constexpr int64_t kSize = int64_t{5} << 30;
  TTempFolder Dir;
  const std::string Path = Dir / "sparse.bin";
  {
    const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(ftruncate(Fd, kSize), 0);
    // A few marks, so that the content is not all zeros: at the start, across
    // 4 GiB, and in the last, partial chunk.
    for (int64_t Offset : {int64_t{0}, (int64_t{4} << 30) - 3, kSize - 1}) {
      ASSERT_EQ(pwrite(Fd, "mark", Offset == kSize - 1 ? 1 : 4, Offset), Offset == kSize - 1 ? 1 : 4);
    }
    close(Fd);
  }
  const long StartKiB = ResidentKiB();
  long PeakKiB = StartKiB;
  std::mutex Lock;
  std::vector<int64_t> Reports;
  TCoderThread Worker;
  Worker.SetFile(Path, CodeTypeSHA1);
  Worker.OnProgress = [&] {
    std::lock_guard Guard(Lock);
    Reports.push_back(Worker.Progress.Processed.load());
    PeakKiB = std::max(PeakKiB, ResidentKiB());
  };
  Worker.start();
  ASSERT_TRUE(Worker.wait(QDeadlineTimer(900000)));
  Worker.WaitForEnd();
  EXPECT_EQ(Worker.GetFirstResult(), OpenSslSha1OfFile(Path));
  EXPECT_EQ(Worker.Progress.Total.load(), kSize);
  ASSERT_FALSE(Reports.empty());
  EXPECT_EQ(Reports.back(), kSize);
  for (size_t I = 1; I < Reports.size(); ++I) ASSERT_LE(Reports[I - 1], Reports[I]);
  // One 16 KiB buffer serves the whole file: resident memory does not grow
  // with the file (the allowance covers the allocator and the thread stack).
  EXPECT_LT(PeakKiB - StartKiB, 16 * 1024);
}

}  // namespace
