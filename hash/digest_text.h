// The text form of a digest, and the digest text of a whole text.
#pragma once

#include <cstdint>
#include <string>

#include "ahash.h"
#include "catalogue.h"

// 2 * Size lower-case hexadecimal characters, the bytes in buffer order, high
// four bits first. Size <= 0 gives the empty text.
std::string DigestToText(const uint8_t* Digest, int32_t Size);

// The text of Hash's finished digest held in Digest (GetDigestSize() bytes).
// For a TCRC32Hash (or a class derived from it) the bytes are first put into
// display order IN PLACE (Crc32DisplayOrder), so the text is taken once.
std::string DigestResultText(const AHash& Hash, uint8_t* Digest);

// The digest text of the bytes of Text (as held: no terminator, no
// conversion) with hash type Type. Raises what CreateHashByType raises for a
// type not in CodeTypeEntries; the hash object and its digest buffer are released
// on every path. Called on any thread.
std::string HashText(const std::string& Text, int Type);
