// Hash types computed by OpenSSL's message digests.
#include "openssl_hash.h"

#include <openssl/evp.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "hash_error.h"

namespace {

// Lets the cache release each fetched digest with EVP_MD_free.
struct TMdFree {
  void operator()(EVP_MD* Md) const noexcept { EVP_MD_free(Md); }
};

}  // namespace

const EVP_MD* OpenSslDigestByName(const char* Name) {
  // An explicit fetch, kept: OpenSSL 3 would otherwise look the digest up
  // again at every new message.
  static std::mutex Lock;
  static std::map<std::string, std::unique_ptr<EVP_MD, TMdFree>> Fetched;
  const std::lock_guard<std::mutex> Hold(Lock);
  // A new name gets an empty entry; if the fetch fails it stays empty, so later calls for that
  // name fetch and throw again.
  auto& Md = Fetched[Name];
  if (!Md) Md.reset(EVP_MD_fetch(nullptr, Name, nullptr));
  if (!Md) throw EHashError(1, std::string("OpenSSL offers no ") + Name + " digest");
  // Entries are never erased, so the pointer stays valid for the program's life.
  return Md.get();
}

void TOpenSslHash::TCtxFree::operator()(EVP_MD_CTX* Ctx) const noexcept { EVP_MD_CTX_free(Ctx); }

TOpenSslHash::TOpenSslHash(const EVP_MD* Md, int32_t DigestSize)
    : Md_(Md), DigestSize_(DigestSize), Ctx_(EVP_MD_CTX_new()) {
  if (!Ctx_) throw EHashError(1, "OpenSSL could not make a digest context");
}

TOpenSslHash::~TOpenSslHash() = default;

// Restarts the object's own context for each message; the digest buffer waits for ProcessLast.
void TOpenSslHash::ResetState(uint8_t* /*Digest*/, const uint8_t* /*Key*/, int32_t /*KeySize*/) {
  if (EVP_DigestInit_ex2(Ctx_.get(), Md_, nullptr) != 1)
    throw EHashError(1, "OpenSSL could not start a digest");
}

void TOpenSslHash::ProcessBlocks(const uint8_t* Buf, int32_t BufSize) {
  // Empty buffers never reach OpenSSL; lengths need not be multiples of 64.
  if (BufSize > 0 && EVP_DigestUpdate(Ctx_.get(), Buf, static_cast<size_t>(BufSize)) != 1)
    throw EHashError(1, "OpenSSL refused the bytes of a digest");
}

void TOpenSslHash::ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t /*TotalSize*/) {
  ProcessBlocks(Buf, BufSize);
  unsigned char Out[EVP_MAX_MD_SIZE];
  unsigned int OutSize = 0;
  // OpenSSL counts the bytes itself, so TotalSize is unused; any length but DigestSize_ counts as
  // failure, so the copy fits the digest buffer.
  if (EVP_DigestFinal_ex(Ctx_.get(), Out, &OutSize) != 1 || OutSize != static_cast<unsigned int>(DigestSize_))
    throw EHashError(1, "OpenSSL could not finish a digest");
  std::memcpy(DigestBuf(), Out, OutSize);
}
