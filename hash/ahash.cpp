// The feeding protocol shared by every hash type, and the final padding
// shared by MD5, SHA-1 and SHA-256.
#include "ahash.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "byte_order.h"
#include "hash_error.h"

void AHash::StartDigest(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) {
  if (Digest == nullptr) throw EHashError(5, "StartDigest needs a digest buffer");
  DigestBuf_ = Digest;
  BytesFed_ = 0;
  State_ = TFeedState::Feeding;
  ResetState(Digest, Key, KeySize);
}

void AHash::StartDigest(uint8_t* Digest, const std::string& KeyText) {
  // Key sizes are 32-bit; no hash type reads the key, so a longer text is
  // passed with its length clipped rather than wrapped.
  const auto KeySize =
      static_cast<int32_t>(std::min<size_t>(KeyText.size(), std::numeric_limits<int32_t>::max()));
  StartDigest(Digest, reinterpret_cast<const uint8_t*>(KeyText.data()), KeySize);
}

void AHash::RefuseUnlessFeeding() const {
  // Misuse is refused before anything changes, so the digest buffer never
  // mixes a finished digest with more input.
  switch (State_) {
    case TFeedState::Unbound:
      throw EHashError(1, "FeedBuffer called before StartDigest");
    case TFeedState::Finished:
      throw EHashError(1, "FeedBuffer called after the last buffer; call StartDigest to begin a new digest");
    case TFeedState::Failed:
      throw EHashError(1, "FeedBuffer called after a refused buffer; call StartDigest to begin a new digest");
    case TFeedState::Feeding:
      break;
  }
}

void AHash::CountFedElsewhere(int64_t Bytes) {
  RefuseUnlessFeeding();
  BytesFed_ = static_cast<int64_t>(static_cast<uint64_t>(BytesFed_) + static_cast<uint64_t>(Bytes));
}

void AHash::FeedBuffer(const uint8_t* Buf, int32_t BufSize, bool IsLast) {
  RefuseUnlessFeeding();
  if (BufSize < 0) throw EHashError(4, "Buffer size must not be negative (" + std::to_string(BufSize) + ")");

  // Wrapping addition: no message comes near 2^63 bytes, but overflow must
  // not be undefined.
  BytesFed_ = static_cast<int64_t>(static_cast<uint64_t>(BytesFed_) + static_cast<uint64_t>(BufSize));

  const int32_t Whole = BufSize & ~int32_t{63};
  if (Whole > 0) {
    ProcessBlocks(Buf, Whole);
    Buf += Whole;
  }
  const int32_t Rest = BufSize - Whole;
  if (IsLast) {
    State_ = TFeedState::Finished;
    ProcessLast(Buf, Rest, BytesFed_);
  } else if (Rest > 0) {
    State_ = TFeedState::Failed;
    throw EHashError(4, "Buffer must be multiple of 64 bytes");
  }
}

void AHash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  ProcessBlocks(Buf, BufSize);
}

int BuildLastBlocks(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize, bool BigEndianLength,
                    TLastBlocks& Blocks) {
  if (BufSize < 0 || BufSize > 63)
    throw EHashError(4, "The last block holds 0 to 63 bytes, not " + std::to_string(BufSize));
  const auto Size = static_cast<size_t>(BufSize);
  Blocks.fill(0);
  if (Size > 0) std::memcpy(Blocks.data(), Buf, Size);
  Blocks[Size] = 0x80;

  const int BlockCount = Size <= 55 ? 1 : 2;
  uint8_t* LengthField = Blocks.data() + 64 * BlockCount - 8;
  const uint64_t BitCount = static_cast<uint64_t>(TotalSize) << 3;
  if (BigEndianLength)
    StoreBe64(LengthField, BitCount);
  else
    StoreLe64(LengthField, BitCount);
  return BlockCount;
}
