// SHA3-256 and SHA3-512 through OpenSSL's digests.
#include "sha3.h"

TSHA3_256Hash::TSHA3_256Hash() : TOpenSslHash(OpenSslDigestByName("SHA3-256"), 32) {}

TSHA3_512Hash::TSHA3_512Hash() : TOpenSslHash(OpenSslDigestByName("SHA3-512"), 64) {}
