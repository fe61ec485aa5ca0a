// The bare read loop: reads FILE in read() calls of SIZE bytes (default
// 16384, the worker's chunk) and does nothing with the bytes. The fastest any
// reader of the file in such calls can be; bench/speed/run.sh times it beside
// vorbinsum. With THREADS 2, two threads read every other SIZE-byte slot with
// pread() calls, as vorbinsum reads a large file for the types that hash
// faster than one thread reads.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads slots First, First + Step, ... until one comes back short; the bytes
// read, or -1 after an error.
long long ReadSlots(int Fd, size_t Size, unsigned long long First, unsigned long long Step) {
  const auto Buffer = std::make_unique_for_overwrite<unsigned char[]>(Size);
  long long Total = 0;
  for (unsigned long long Slot = First;; Slot += Step) {
    size_t Got = 0;
    while (Got < Size) {
      const ssize_t Count = ::pread(Fd, Buffer.get() + Got, Size - Got, static_cast<off_t>(Slot * Size + Got));
      if (Count > 0)
        Got += static_cast<size_t>(Count);
      else if (Count == 0)
        break;
      else if (errno != EINTR)
        return -1;
    }
    Total += static_cast<long long>(Got);
    if (Got < Size) return Total;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: vorbin_read_loop FILE [SIZE [THREADS]]\n");
    return 2;
  }
  const int Fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    std::fprintf(stderr, "vorbin_read_loop: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  const size_t ChunkSize = argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 16384;
  const unsigned long Threads = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1;
  if (ChunkSize == 0 || (Threads != 1 && Threads != 2)) {
    std::fprintf(stderr, "vorbin_read_loop: SIZE must be a positive number of bytes, THREADS 1 or 2\n");
    return 2;
  }
  if (Threads == 2) {
    long long Second = 0;
    std::thread Helper([&] { Second = ReadSlots(Fd, ChunkSize, 1, 2); });
    const long long First = ReadSlots(Fd, ChunkSize, 0, 2);
    Helper.join();
    ::close(Fd);
    if (First < 0 || Second < 0) {
      std::fprintf(stderr, "vorbin_read_loop: %s: %s\n", argv[1], std::strerror(errno));
      return 2;
    }
    std::printf("%lld\n", First + Second);
    return 0;
  }
  const auto Buffer = std::make_unique_for_overwrite<unsigned char[]>(ChunkSize);
  unsigned long long Total = 0;
  for (;;) {
    const ssize_t Got = ::read(Fd, Buffer.get(), ChunkSize);
    if (Got > 0)
      Total += static_cast<unsigned long long>(Got);
    else if (Got == 0)
      break;
    else if (errno != EINTR) {
      std::fprintf(stderr, "vorbin_read_loop: %s: %s\n", argv[1], std::strerror(errno));
      ::close(Fd);
      return 2;
    }
  }
  ::close(Fd);
  std::printf("%llu\n", Total);
  return 0;
}
