// Feeding several hash objects from one pass over a message.
#include "several_hashes.h"

#include <utility>

#include "digest_text.h"

TSeveralHashes::TSeveralHashes(std::vector<std::unique_ptr<AHash>> Members) : Members_(std::move(Members)) {
  Digests_.reserve(Members_.size());
  for (const std::unique_ptr<AHash>& Member : Members_)
    Digests_.emplace_back(static_cast<size_t>(Member->GetDigestSize()));
}

std::vector<std::string> TSeveralHashes::Texts() {
  std::vector<std::string> Result;
  Result.reserve(Members_.size());
  for (size_t I = 0; I < Members_.size(); ++I)
    Result.push_back(DigestResultText(*Members_[I], Digests_[I].data()));
  return Result;
}

void TSeveralHashes::ResetState(uint8_t*, const uint8_t* Key, int32_t KeySize) {
  for (size_t I = 0; I < Members_.size(); ++I) Members_[I]->StartDigest(Digests_[I].data(), Key, KeySize);
}

// AHash hands on whole multiples of 64 bytes here, which every member takes
// as a buffer that is not the last.
void TSeveralHashes::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  for (const std::unique_ptr<AHash>& Member : Members_) Member->FeedBuffer(Buf, BufSize, false);
}

void TSeveralHashes::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t) {
  for (const std::unique_ptr<AHash>& Member : Members_) Member->FeedBuffer(Buf, BufSize, true);
}
