// The BLAKE3 compression function and the kernels that run it over many
// inputs at once (chunks side by side, or parent nodes side by side).
//
// Words are read and written least significant byte first. The kernels are
// pure functions over caller memory; the tree and the chunk bookkeeping live
// in blake3.cpp. All functions here may be called from any thread at once.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t Blake3BlockSize = 64;
inline constexpr size_t Blake3ChunkSize = 1024;
inline constexpr size_t Blake3BlocksPerChunk = Blake3ChunkSize / Blake3BlockSize;

// Domain flags of the compression function.
inline constexpr uint32_t Blake3ChunkStart = 1;
inline constexpr uint32_t Blake3ChunkEnd = 2;
inline constexpr uint32_t Blake3Parent = 4;
inline constexpr uint32_t Blake3Root = 8;

// SHA-256's initial value: the key of unkeyed hashing, and v[8..11] of every
// compression.
inline constexpr uint32_t Blake3Iv[8] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                         0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};

// The message word order of each of the seven rounds: round R reads
// m[Blake3Schedule[R][0..15]], the permutation applied R times.
inline constexpr uint8_t Blake3Schedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1},
    {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4},
    {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};

// One compression of the 64-byte Block (BlockLen of its bytes are data, the
// rest zeros) under the chaining value Cv, with the 64-bit Counter and Flags.
// Out receives all sixteen output words: Out[0..7] is the next chaining value,
// Out[0..15] the first 64 output bytes of a root node.
void Blake3Compress(const uint32_t Cv[8], const uint8_t* Block, uint64_t Counter, uint32_t BlockLen,
                    uint32_t Flags, uint32_t Out[16]);
// The same, keeping only the chaining value: Cv becomes Out[0..7].
void Blake3CompressInPlace(uint32_t Cv[8], const uint8_t* Block, uint64_t Counter, uint32_t BlockLen,
                           uint32_t Flags);

// Hashes Count inputs laid one after the other at Inputs, each of BlockCount
// whole 64-byte blocks (BlockCount >= 1), every one started from Key. Input
// I runs with the counter Counter + I when IncrementCounter is set (chunks),
// else Counter (parents). Every block has Flags, the first also FlagsStart
// and the last also FlagsEnd. The 32-byte chaining value of input I goes to
// Out + 32 * I, least significant byte of each word first. Count 0 writes
// nothing. Out must not overlap Inputs. No alignment needed.
//   chunks:  BlockCount 16, IncrementCounter, FlagsStart CHUNK_START, FlagsEnd CHUNK_END
//   parents: BlockCount 1, Counter 0, Flags PARENT (each input two child values)
using TBlake3ManyFn = void (*)(const uint8_t* Inputs, size_t Count, size_t BlockCount, const uint32_t Key[8],
                               uint64_t Counter, bool IncrementCounter, uint32_t Flags, uint32_t FlagsStart,
                               uint32_t FlagsEnd, uint8_t* Out);

// One input after the other through Blake3CompressInPlace: the oracle of the
// accelerated kernels, and what runs where none can.
void Blake3ManyPortable(const uint8_t* Inputs, size_t Count, size_t BlockCount, const uint32_t Key[8],
                        uint64_t Counter, bool IncrementCounter, uint32_t Flags, uint32_t FlagsStart,
                        uint32_t FlagsEnd, uint8_t* Out);
