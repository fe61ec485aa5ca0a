// One file hashed the way the window hashes it: a TCoderThread job of one
// path (16384-byte chunks, the same engine), waited for to its end.
#pragma once

#include <string>

#include "catalogue.h"

struct TFileDigest {
  bool Ok = false;
  std::string Digest;  // the worker's result text when Ok (lower case)
  std::string Error;   // why not, when not Ok: the worker's cause beside "FAILED"
};

// Hashes Path with Type (1..4) on a worker thread and waits for it. The
// worker refuses anything but a regular file without opening it (FIFO,
// device, folder); a thread that cannot be created fails the file at once. Call from one thread at a time (the worker reads the
// global settings record when it is made).
TFileDigest DigestFileWithWorker(const std::string& Path, TCodeType Type);
