// The bare read loop: reads FILE in read() calls of SIZE bytes (default
// 16384, the worker's chunk) and does nothing with the bytes. The fastest any
// reader of the file in such calls can be; bench/speed/run.sh times it beside
// vorbinsum.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: vorbin_read_loop FILE [SIZE]\n");
    return 2;
  }
  const int Fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    std::fprintf(stderr, "vorbin_read_loop: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  const size_t ChunkSize = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 16384;
  if (ChunkSize == 0) {
    std::fprintf(stderr, "vorbin_read_loop: SIZE must be a positive number of bytes\n");
    return 2;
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
