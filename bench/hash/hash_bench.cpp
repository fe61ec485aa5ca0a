// Throughput of the four hash types on 16384-byte buffers (the file worker's
// chunk), next to peers over the same buffers: OpenSSL SHA-1 and MD5, zlib
// crc32 and the published ELF loop. The engine runs the kernels the CPU
// allows; the "Portable" rows call the portable kernels directly, so both
// can be read against the peers in one run.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ElfReference.h"
#include "hash_engine.h"
#include "kernels.h"

namespace {

// One chunk per timed iteration; 16384 is a multiple of 64, so the block kernels below get 16384 /
// 64 = 256 whole blocks per call and never a partial block.
constexpr size_t ChunkSize = 16384;

// The buffer is built on the first call and reused by every benchmark, so all rows hash the same
// bytes in every run.
const std::vector<uint8_t>& Chunk() {
  static const std::vector<uint8_t> Data = [] {
    std::vector<uint8_t> D(ChunkSize);
    uint32_t X = 12345;
    // Each step advances a 32-bit linear congruential state (wrapping mod 2^32) and keeps its top
    // 8 bits as the byte.
    for (auto& B : D) B = static_cast<uint8_t>((X = X * 1103515245u + 12345u) >> 24);
    return D;
  }();
  return Data;
}

// The reported rate is bytes per second of hashed data: 1000 iterations count as 1000 × 16384 =
// 16,384,000 bytes.
void SetChunkBytes(benchmark::State& State) {
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(ChunkSize));
}

// Type must be 1 to 4, since it both picks the hash and indexes Names. The digest is started once
// and each FeedBuffer passes false for the last flag, so only the feeding is timed.
void Engine(benchmark::State& State, int Type) {
  auto Hash = CreateHashByType(Type);
  std::vector<uint8_t> Digest(static_cast<size_t>(Hash->GetDigestSize()));
  Hash->StartDigest(Digest.data(), std::string());
  const auto& Data = Chunk();
  for (auto _ : State) {
    Hash->FeedBuffer(Data.data(), static_cast<int32_t>(ChunkSize), false);
    benchmark::DoNotOptimize(Digest.data());
  }
  SetChunkBytes(State);
  const auto& K = ActiveKernels();
  // Slot 0 is empty so that type codes 1 to 4 index their kernel names directly; the label shows
  // which kernel the engine chose on this CPU.
  const char* Names[] = {"", K.Md5Name, K.Sha1Name, K.Crc32Name, K.ElfName};
  State.SetLabel(Names[Type]);
}

void PortableSha1(benchmark::State& State) {
  // The state is chained from one call to the next, so each iteration hashes on from where the
  // previous one stopped.
  uint32_t S[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (auto _ : State) {
    PortableKernels().Sha1Blocks(S, Chunk().data(), ChunkSize / 64);
    benchmark::DoNotOptimize(S);
  }
  SetChunkBytes(State);
}

void PortableMd5(benchmark::State& State) {
  uint32_t S[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  for (auto _ : State) {
    PortableKernels().Md5Blocks(S, Chunk().data(), ChunkSize / 64);
    benchmark::DoNotOptimize(S);
  }
  SetChunkBytes(State);
}

template <uint32_t (*Fn)(uint32_t, const uint8_t*, size_t)>
void Checksum(benchmark::State& State) {
  // The running value is fed back into each call so that no iteration can be skipped or hoisted;
  // every instantiation starts from 0xFFFFFFFF.
  uint32_t V = 0xFFFFFFFF;
  for (auto _ : State) {
    V = Fn(V, Chunk().data(), ChunkSize);
    benchmark::DoNotOptimize(V);
  }
  SetChunkBytes(State);
}

uint32_t PortableCrc32(uint32_t C, const uint8_t* P, size_t N) { return PortableKernels().Crc32(C, P, N); }
uint32_t PortableElf(uint32_t H, const uint8_t* P, size_t N) { return PortableKernels().Elf(H, P, N); }

uint32_t ZlibCrc32(uint32_t C, const uint8_t* P, size_t N) {
  return static_cast<uint32_t>(crc32(C, P, static_cast<uInt>(N)));
}

void OpenSsl(benchmark::State& State, const EVP_MD* Md) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Without a context or a started digest there is nothing to time, so the row is reported as an
  // error.
  if (!Ctx || EVP_DigestInit_ex(Ctx.get(), Md, nullptr) != 1) {
    State.SkipWithError("OpenSSL digest init failed");
    return;
  }
  for (auto _ : State) {
    EVP_DigestUpdate(Ctx.get(), Chunk().data(), ChunkSize);
    // No result is read from the context, so ClobberMemory keeps the update calls in the loop.
    benchmark::ClobberMemory();
  }
  SetChunkBytes(State);
}

}  // namespace

BENCHMARK_CAPTURE(Engine, MD5, 1);
BENCHMARK(PortableMd5)->Name("Portable/MD5");
BENCHMARK_CAPTURE(OpenSsl, MD5, EVP_md5());

BENCHMARK_CAPTURE(Engine, SHA1, 2);
BENCHMARK(PortableSha1)->Name("Portable/SHA1");
BENCHMARK_CAPTURE(OpenSsl, SHA1, EVP_sha1());

BENCHMARK_CAPTURE(Engine, CRC32, 3);
BENCHMARK(Checksum<PortableCrc32>)->Name("Portable/CRC32");
BENCHMARK(Checksum<Crc32UpdateBytewise>)->Name("Bytewise/CRC32");
BENCHMARK(Checksum<ZlibCrc32>)->Name("Zlib/CRC32");

BENCHMARK_CAPTURE(Engine, ELF, 4);
BENCHMARK(Checksum<PortableElf>)->Name("Portable/ELF");
BENCHMARK(Checksum<SystemVElf>)->Name("SysV/ELF");

BENCHMARK_MAIN();
