// AHash: the abstract hash object and the feeding protocol every hash type
// shares.
//
// One digest, as every caller drives it:
//   auto Hash = CreateHashByType(Type);              // catalogue.h
//   std::vector<uint8_t> Digest(Hash->GetDigestSize());
//   Hash->StartDigest(Digest.data(), std::string());
//   Hash->FeedBuffer(Chunk, 16384, false);           // any number of times
//   Hash->FeedBuffer(Rest, RestSize, true);          // exactly once
//   std::string Text = DigestResultText(*Hash, Digest.data());  // digest_text.h
//
// The digest buffer belongs to the caller: it must hold GetDigestSize()
// bytes, outlive every call on the object and need no alignment. While bytes
// are fed it holds the working state of MD5, SHA-1, CRC32, ELF, SHA-256 and
// SHA-512; the other types keep a state larger than their digest in the
// object and leave the buffer alone until the last buffer. After the last
// buffer it holds the digest. Our own code never copies input, except the
// last 0..63 bytes of MD5, SHA-1, SHA-224 and SHA-256, which go into the
// final padding blocks, the half block of SHA-512 and SHA-384 when a buffer
// ends in the middle of one of their 128-byte blocks (sha512_feed.h), and the
// last 64-byte block BLAKE3 holds back until it knows whether the message
// ends there (blake3.h). The library types (SHA-3, BLAKE2b, the xxHash
// family) take every buffer as it is; the libraries keep a partial block of
// their own between buffers.
//
// Threads: an object and its digest buffer are used by one thread at a time;
// different objects may be used on different threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class AHash {
 public:
  virtual ~AHash() = default;

  AHash() = default;
  AHash(const AHash&) = delete;
  AHash& operator=(const AHash&) = delete;

  // Binds Digest (GetDigestSize() writable bytes), sets BytesFed to 0 and
  // writes the type's initial state. May be called again at any time to
  // start a new digest. The key is passed on to ResetState; no type uses
  // one. Raises EHashError code 5 when Digest is null.
  void StartDigest(uint8_t* Digest, const uint8_t* Key, int32_t KeySize);
  // The same, with the bytes of KeyText as the key.
  void StartDigest(uint8_t* Digest, const std::string& KeyText);

  // Feeds BufSize bytes at Buf; IsLast marks the last buffer of the message,
  // which may have any length, 0 included. Every other buffer must be a whole
  // multiple of 64 bytes: otherwise its whole blocks are absorbed, BytesFed
  // counts the whole buffer and EHashError code 4 "Buffer must be multiple of
  // 64 bytes" is raised; the object then refuses further buffers until
  // StartDigest. A non-last buffer of 0 bytes changes nothing.
  // Raises EHashError when called before StartDigest, after the last buffer,
  // or with a negative BufSize (nothing is changed then).
  void FeedBuffer(const uint8_t* Buf, int32_t BufSize, bool IsLast);

  // The bound digest buffer (null before StartDigest).
  uint8_t* DigestBuf() const noexcept { return DigestBuf_; }
  // Bytes fed since StartDigest, last buffer included.
  int64_t BytesFed() const noexcept { return BytesFed_; }

  // Virtual operations, in this order in every hash type.
 protected:
  // Writes the initial state into Digest.
  virtual void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) = 0;
  // Absorbs BufSize bytes at Buf. FeedBuffer passes whole multiples of 64
  // bytes; a type keeping AHash's ProcessLast also gets the last 0..63.
  virtual void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) = 0;
  // Absorbs the last 0..63 bytes and completes the digest. TotalSize is
  // BytesFed, this buffer included. AHash's own version calls ProcessBlocks.
  virtual void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize);
  // For input a type absorbs through a door of its own (BLAKE3's subtrees,
  // hashed on other threads): raises as FeedBuffer does when the object
  // takes no buffers now, else counts Bytes as fed.
  void CountFedElsewhere(int64_t Bytes);

 public:
  // The digest size in bytes.
  virtual int32_t GetDigestSize() const = 0;

 private:
  enum class TFeedState : uint8_t { Unbound, Feeding, Finished, Failed };
  void RefuseUnlessFeeding() const;

  uint8_t* DigestBuf_ = nullptr;
  int64_t BytesFed_ = 0;
  TFeedState State_ = TFeedState::Unbound;
};

// The one or two final blocks of MD5, SHA-1 and SHA-256.
using TLastBlocks = std::array<uint8_t, 128>;

// Pads the last BufSize (0..63) bytes of a message of TotalSize bytes into
// Blocks by the rule of RFC 1321 and FIPS 180-1 (and 180-4 for SHA-256): the bytes, 0x80, zeros, and
// the 64-bit bit count (TotalSize * 8, bits beyond 64 lost) at the end of the
// last block, least significant byte first, or most significant first when
// BigEndianLength is set. Returns the number of blocks built: 1 when BufSize
// is 0..55, 2 when 56..63. Raises EHashError code 4 for any other BufSize.
int BuildLastBlocks(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize, bool BigEndianLength,
                    TLastBlocks& Blocks);
