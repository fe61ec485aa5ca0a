// The whole hash engine in one include: catalogue and factory, the hash
// object and its errors, every hash type and the digest text.
#pragma once

#include "ahash.h"
#include "blake2b.h"
#include "catalogue.h"
#include "crc32.h"
#include "digest_text.h"
#include "elf.h"
#include "hash_error.h"
#include "md5.h"
#include "sha1.h"
#include "sha224.h"
#include "sha256.h"
#include "sha3.h"
#include "sha384.h"
#include "sha512.h"
#include "xxh3.h"
#include "xxh64.h"
