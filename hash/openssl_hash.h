// TOpenSslHash: a hash type computed by an OpenSSL message digest (EVP),
// the base of SHA3-256, SHA3-512 and the 512-bit BLAKE2b.
//
// The digest context lives in the object; the digest buffer receives only
// the digest, with the last buffer. Every buffer goes to OpenSSL as it is,
// without a copy. A context OpenSSL cannot set up raises EHashError code 1.
#pragma once

#include <memory>

#include "ahash.h"

struct evp_md_st;
struct evp_md_ctx_st;

class TOpenSslHash : public AHash {
 protected:
  // Md: OpenSSL's digest of DigestSize bytes, kept for the life of the
  // program (as the fetched digests of openssl_hash.cpp are).
  TOpenSslHash(const evp_md_st* Md, int32_t DigestSize);

  void ResetState(uint8_t* Digest, const uint8_t* Key, int32_t KeySize) override;
  void ProcessBlocks(const uint8_t* Buf, int32_t BufSize) override;
  void ProcessLast(const uint8_t* Buf, int32_t BufSize, int64_t TotalSize) override;

 public:
  ~TOpenSslHash() override;
  int32_t GetDigestSize() const override { return DigestSize_; }

 private:
  struct TCtxFree {
    void operator()(evp_md_ctx_st* Ctx) const noexcept;
  };
  const evp_md_st* Md_;
  int32_t DigestSize_;
  std::unique_ptr<evp_md_ctx_st, TCtxFree> Ctx_;
};

// OpenSSL's digest of that name ("SHA3-256", "SHA3-512", "BLAKE2B-512"),
// fetched once and kept; raises EHashError code 1 when OpenSSL lacks it.
// Any thread may call.
const evp_md_st* OpenSslDigestByName(const char* Name);
