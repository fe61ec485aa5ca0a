// Chooses the block kernels the engine runs.
#include "kernels.h"

const THashKernels& PortableKernels() {
  static constexpr THashKernels Portable{
      Sha1BlocksPortable, Md5BlocksPortable, Crc32UpdatePortable, ElfUpdatePortable,
      "portable",         "portable",        "portable",          "portable"};
  return Portable;
}

const THashKernels& ActiveKernels() {
  // Only the portable kernels exist so far.
  return PortableKernels();
}
