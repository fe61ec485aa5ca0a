// Block kernels on 16384-byte buffers (the worker's chunk) beside the best
// libraries, in one run so that the ratios hold whatever the machine's clock:
//   SHA-1:  portable, BMI2, SHA-NI         vs OpenSSL EVP SHA-1
//   SHA-256: portable, SHA-NI              vs OpenSSL EVP SHA-256
//   SHA-512: portable                      vs OpenSSL EVP SHA-512
//   MD5:    portable                       vs OpenSSL EVP MD5
//   CRC-32: byte loop, portable, PCLMULQDQ, VPCLMULQDQ
//                                          vs zlib crc32, ISA-L crc32_gzip_refl
//   ELF:    portable                       vs the System V byte loop
//   BLAKE3: portable, SSE4.1, AVX2, AVX-512 (the chunk kernel and its parents over one chunk
//           of 16 chunks), and the engine's TBLAKE3Hash fed chunk after
//           chunk                          vs SHA-256 above (goal: 2x SHA-NI)
// and the hash types whose block work is a library's or a shared kernel's,
// through the engine's hash objects (the feeding protocol included):
//   SHA-224, SHA-384 (the SHA-256/512 kernels)  vs OpenSSL EVP
//   SHA3-256, SHA3-512, BLAKE2b-512 (OpenSSL)   vs OpenSSL EVP directly
//   BLAKE2b-256 (libb2), BLAKE2b-512 by libb2
//   XXH64, XXH3, XXH128 (libxxhash)
// Kernels this CPU cannot run are left out. OpenSSL picks its own kernel:
// OPENSSL_ia32cap=":~0x20000000" switches its SHA extensions off.
#include "ElfReference.h"
#include "blake2b.h"
#include "blake3.h"
#include "blake3_compress.h"
#include "catalogue.h"
#include "kernels.h"
#include "kernels_accelerated.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>
#ifdef VORBIN_BENCH_ISAL
#include <isa-l/crc.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t ChunkSize = 16384;

const std::vector<uint8_t>& Chunk() {
  static const std::vector<uint8_t> Bytes = [] {
    std::vector<uint8_t> B(ChunkSize);
    std::mt19937 Generator(42);
    for (uint8_t& Byte : B) Byte = static_cast<uint8_t>(Generator() >> 24);
    return B;
  }();
  return Bytes;
}

void Finish(benchmark::State& State) {
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(ChunkSize));
}

void Sha1Kernel(benchmark::State& State, TSha1BlocksFn Kernel) {
  uint32_t Words[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) {
    Kernel(Words, Data, ChunkSize / 64);
    benchmark::DoNotOptimize(Words);
  }
  Finish(State);
}

void Sha256Kernel(benchmark::State& State, TSha256BlocksFn Kernel) {
  uint32_t Words[8] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                       0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) {
    Kernel(Words, Data, ChunkSize / 64);
    benchmark::DoNotOptimize(Words);
  }
  Finish(State);
}

void Sha512Kernel(benchmark::State& State, TSha512BlocksFn Kernel) {
  uint64_t Words[8] = {0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                       0xA54FF53A5F1D36F1ull, 0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full,
                       0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull};
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) {
    Kernel(Words, Data, ChunkSize / 128);
    benchmark::DoNotOptimize(Words);
  }
  Finish(State);
}

void Md5Kernel(benchmark::State& State, TMd5BlocksFn Kernel) {
  uint32_t Words[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) {
    Kernel(Words, Data, ChunkSize / 64);
    benchmark::DoNotOptimize(Words);
  }
  Finish(State);
}

// One 16 KiB chunk as BLAKE3 hashes it inside a longer message: its 16
// chunks side by side, then the parent levels down to two values.
void Blake3Kernel(benchmark::State& State, TBlake3ManyFn Kernel) {
  const uint8_t* Data = Chunk().data();
  uint8_t Values[32 * 16], Parents[32 * 8];
  uint64_t Counter = 16;
  for (auto _ : State) {
    Kernel(Data, 16, 16, Blake3Iv, Counter, true, 0, Blake3ChunkStart, Blake3ChunkEnd, Values);
    for (size_t Count = 8; Count >= 2; Count /= 2) {
      Kernel(Values, Count, 1, Blake3Iv, 0, false, Blake3Parent, 0, 0, Parents);
      std::memcpy(Values, Parents, 32 * Count);
    }
    benchmark::DoNotOptimize(Values);
    Counter += 16;
  }
  Finish(State);
}

// The engine as the file worker drives it: one non-last chunk after another.
void Blake3Engine(benchmark::State& State) {
  TBLAKE3Hash Hash;
  uint8_t Digest[32];
  Hash.StartDigest(Digest, std::string());
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) Hash.FeedBuffer(Data, static_cast<int32_t>(ChunkSize), false);
  Hash.FeedBuffer(Data, 0, true);
  benchmark::DoNotOptimize(Digest);
  Finish(State);
}

// A running OpenSSL digest fed one chunk per iteration: its block function
// and nothing else in the loop, as for the kernels.
void OpenSslDigest(benchmark::State& State, const EVP_MD* Type) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(Context.get(), Type, nullptr);
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) EVP_DigestUpdate(Context.get(), Data, ChunkSize);
  Finish(State);
}

// An engine hash object fed one non-last chunk per iteration.
void EngineHash(benchmark::State& State, std::unique_ptr<AHash> (*Make)(int32_t), int32_t Arg) {
  const std::unique_ptr<AHash> Hash = Make(Arg);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) Hash->FeedBuffer(Data, static_cast<int32_t>(ChunkSize), false);
  Finish(State);
}

std::unique_ptr<AHash> ByType(int32_t Type) { return CreateHashByType(Type); }
std::unique_ptr<AHash> Blake2bOfLength(int32_t Bytes) { return std::make_unique<TBLAKE2bLengthHash>(Bytes); }

template <typename TFn>
void Checksum(benchmark::State& State, TFn Kernel, uint32_t Start) {
  uint32_t Value = Start;
  const uint8_t* Data = Chunk().data();
  for (auto _ : State) {
    Value = Kernel(Value, Data, ChunkSize);
    benchmark::DoNotOptimize(Value);
  }
  Finish(State);
}

uint32_t ZlibCrc32(uint32_t Crc, const uint8_t* Buf, size_t Len) {
  return static_cast<uint32_t>(crc32_z(Crc, Buf, Len));
}

#ifdef VORBIN_BENCH_ISAL
uint32_t IsalCrc32(uint32_t Crc, const uint8_t* Buf, size_t Len) { return crc32_gzip_refl(Crc, Buf, Len); }
#endif

void Register() {
  using benchmark::RegisterBenchmark;
  RegisterBenchmark("SHA1/portable", Sha1Kernel, Sha1BlocksPortable);
  if (const TSha1BlocksFn ShaNi = Sha1ShaNiKernel()) RegisterBenchmark("SHA1/SHA-NI", Sha1Kernel, ShaNi);
  if (const TSha1BlocksFn Bmi2 = Sha1Bmi2Kernel()) RegisterBenchmark("SHA1/BMI2", Sha1Kernel, Bmi2);
  RegisterBenchmark("SHA1/OpenSSL", OpenSslDigest, EVP_sha1());

  RegisterBenchmark("SHA256/portable", Sha256Kernel, Sha256BlocksPortable);
  if (const TSha256BlocksFn ShaNi = Sha256ShaNiKernel())
    RegisterBenchmark("SHA256/SHA-NI", Sha256Kernel, ShaNi);
  RegisterBenchmark("SHA256/OpenSSL", OpenSslDigest, EVP_sha256());

  RegisterBenchmark("SHA512/portable", Sha512Kernel, Sha512BlocksPortable);
  if (const TSha512BlocksFn Bmi2 = Sha512Bmi2Kernel()) RegisterBenchmark("SHA512/BMI2", Sha512Kernel, Bmi2);
  if (const TSha512BlocksFn Avx2 = Sha512Avx2Kernel()) RegisterBenchmark("SHA512/AVX2", Sha512Kernel, Avx2);
  if (const TSha512BlocksFn Avx512 = Sha512Avx512Kernel())
    RegisterBenchmark("SHA512/AVX-512", Sha512Kernel, Avx512);
  RegisterBenchmark("SHA512/OpenSSL", OpenSslDigest, EVP_sha512());

  RegisterBenchmark("MD5/portable", Md5Kernel, Md5BlocksPortable);
  RegisterBenchmark("MD5/OpenSSL", OpenSslDigest, EVP_md5());

  RegisterBenchmark("CRC32/bytewise", Checksum<TCrc32Fn>, Crc32UpdateBytewise, 0xFFFFFFFFu);
  RegisterBenchmark("CRC32/portable", Checksum<TCrc32Fn>, Crc32UpdatePortable, 0xFFFFFFFFu);
  if (const TCrc32Fn Pclmul = Crc32PclmulKernel())
    RegisterBenchmark("CRC32/PCLMULQDQ", Checksum<TCrc32Fn>, Pclmul, 0xFFFFFFFFu);
  if (const TCrc32Fn Vpclmul = Crc32VpclmulKernel())
    RegisterBenchmark("CRC32/VPCLMULQDQ", Checksum<TCrc32Fn>, Vpclmul, 0xFFFFFFFFu);
  RegisterBenchmark("CRC32/zlib", Checksum<TCrc32Fn>, ZlibCrc32, 0u);
#ifdef VORBIN_BENCH_ISAL
  RegisterBenchmark("CRC32/ISA-L", Checksum<TCrc32Fn>, IsalCrc32, 0u);
#endif

  RegisterBenchmark("ELF/portable", Checksum<TElfFn>, ElfUpdatePortable, 0u);
  RegisterBenchmark("ELF/SystemV", Checksum<TElfFn>, SystemVElf, 0u);

  RegisterBenchmark("SHA224/engine", EngineHash, ByType, CodeTypeSHA224);
  RegisterBenchmark("SHA224/OpenSSL", OpenSslDigest, EVP_sha224());
  RegisterBenchmark("SHA384/engine", EngineHash, ByType, CodeTypeSHA384);
  RegisterBenchmark("SHA384/OpenSSL", OpenSslDigest, EVP_sha384());
  RegisterBenchmark("SHA3-256/engine", EngineHash, ByType, CodeTypeSHA3_256);
  RegisterBenchmark("SHA3-256/OpenSSL", OpenSslDigest, EVP_sha3_256());
  RegisterBenchmark("SHA3-512/engine", EngineHash, ByType, CodeTypeSHA3_512);
  RegisterBenchmark("SHA3-512/OpenSSL", OpenSslDigest, EVP_sha3_512());
  RegisterBenchmark("BLAKE2b/engine", EngineHash, ByType, CodeTypeBLAKE2b);
  RegisterBenchmark("BLAKE2b/OpenSSL", OpenSslDigest, EVP_blake2b512());
  RegisterBenchmark("BLAKE2b/libb2", EngineHash, Blake2bOfLength, 64);
  RegisterBenchmark("BLAKE2b-256/libb2", EngineHash, Blake2bOfLength, 32);
  RegisterBenchmark("XXH64/libxxhash", EngineHash, ByType, CodeTypeXXH64);
  RegisterBenchmark("XXH3/libxxhash", EngineHash, ByType, CodeTypeXXH3);
  RegisterBenchmark("XXH128/libxxhash", EngineHash, ByType, CodeTypeXXH128);

  RegisterBenchmark("BLAKE3/portable", Blake3Kernel, Blake3ManyPortable);
  if (const TBlake3ManyFn Sse41 = Blake3Sse41Kernel())
    RegisterBenchmark("BLAKE3/SSE4.1", Blake3Kernel, Sse41);
  if (const TBlake3ManyFn Avx2 = Blake3Avx2Kernel()) RegisterBenchmark("BLAKE3/AVX2", Blake3Kernel, Avx2);
  if (const TBlake3ManyFn Avx512 = Blake3Avx512Kernel())
    RegisterBenchmark("BLAKE3/AVX-512", Blake3Kernel, Avx512);
  RegisterBenchmark("BLAKE3/engine", Blake3Engine);

  const THashKernels& Active = ActiveKernels();
  benchmark::AddCustomContext("kernels", std::string("SHA-1 ") + Active.Sha1Name + ", MD5 " + Active.Md5Name +
                                             ", CRC-32 " + Active.Crc32Name + ", ELF " + Active.ElfName +
                                             ", SHA-256 " + Active.Sha256Name + ", SHA-512 " +
                                             Active.Sha512Name + ", BLAKE3 " + Active.Blake3Name);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
