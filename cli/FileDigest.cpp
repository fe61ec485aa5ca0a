// The read-to-end loop of vorbinsum over the hash engine.
#include "FileDigest.h"

#include "digest_text.h"

TFileDigester::TFileDigester() : Buffer(std::make_unique_for_overwrite<uint8_t[]>(ChunkSize)) {}

AHash& TFileDigester::HashFor(TCodeType Type)
{
  std::unique_ptr<AHash>& Hash = Hashes[Type];
  if (!Hash)
    Hash = CreateHashByType(Type);
  return *Hash;
}

TFileDigest TFileDigester::Digest(const std::string& Path, TCodeType Type)
{
  TFileDigest Result;
  if (!File.Open(Path, Result.Error))
  {
    Result.Missing = File.WasMissing();
    return Result;
  }
  AHash& Hash = HashFor(Type);
  DigestBytes.resize(static_cast<size_t>(Hash.GetDigestSize()));
  Hash.StartDigest(DigestBytes.data(), nullptr, 0);

  // Only a whole chunk may go in before the last buffer (the engine takes
  // multiples of 64 bytes), so a short read is topped up before feeding.
  size_t Filled = 0;
  for (;;)
  {
    const std::ptrdiff_t Got = File.Read(Buffer.get() + Filled, ChunkSize - Filled, Result.Error);
    if (Got < 0)
    {
      File.Close();
      return Result;
    }
    if (Got == 0)
      break;
    Filled += static_cast<size_t>(Got);
    if (Filled == ChunkSize)
    {
      Hash.FeedBuffer(Buffer.get(), static_cast<int32_t>(ChunkSize), false);
      Filled = 0;
    }
  }
  File.Close();
  Hash.FeedBuffer(Buffer.get(), static_cast<int32_t>(Filled), true);
  Result.Ok = true;
  Result.Digest = DigestResultText(Hash, DigestBytes.data());
  return Result;
}
