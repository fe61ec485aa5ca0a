// Shared helpers of the job tests.
#include "JobTestSupport.h"

#include "elf_reference.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <openssl/evp.h>
#include <zlib.h>

#include "myThreads.h"

TTempDir::TTempDir() {
  const char* Base = std::getenv("TMPDIR");
  std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/vorbin-jobs-XXXXXX";
  if (mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Path_ = Pattern;
}

TTempDir::~TTempDir() {
  std::error_code Ignored;
  // Give back permissions taken away by a test before removing.
  for (auto It = std::filesystem::recursive_directory_iterator(Path_, Ignored);
       It != std::filesystem::recursive_directory_iterator(); It.increment(Ignored)) {
    std::filesystem::permissions(It->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ignored);
  }
  std::filesystem::remove_all(Path_, Ignored);
}

std::string PatternBytes(size_t Size, uint32_t Seed) {
  std::string Bytes(Size, '\0');
  uint32_t X = Seed * 2654435761u + 12345u;
  for (auto& B : Bytes) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    B = static_cast<char>(X >> 24);
  }
  return Bytes;
}

void WriteFileBytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + Path);
}

std::string ReadFileBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

namespace {

std::string Hex(const unsigned char* Bytes, size_t Size) {
  static const char* Digits = "0123456789abcdef";
  std::string Text;
  for (size_t I = 0; I < Size; ++I) {
    Text += Digits[Bytes[I] >> 4];
    Text += Digits[Bytes[I] & 15];
  }
  return Text;
}

std::string OpenSslDigest(const EVP_MD* Md, const std::string& Bytes) {
  unsigned char Out[EVP_MAX_MD_SIZE];
  unsigned int Size = 0;
  EVP_Digest(Bytes.data(), Bytes.size(), Out, &Size, Md, nullptr);
  return Hex(Out, Size);
}

}  // namespace

std::string OracleDigest(TCodeType Type, const std::string& Bytes) {
  char Text[16];
  switch (Type) {
    case CodeTypeMD5:
      return OpenSslDigest(EVP_md5(), Bytes);
    case CodeTypeSHA1:
      return OpenSslDigest(EVP_sha1(), Bytes);
    case CodeTypeCRC32: {
      uLong Crc = crc32(0L, Z_NULL, 0);
      for (size_t Done = 0; Done < Bytes.size();) {
        const size_t Part = std::min<size_t>(Bytes.size() - Done, 1u << 30);
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Bytes.data() + Done), static_cast<uInt>(Part));
        Done += Part;
      }
      std::snprintf(Text, sizeof Text, "%08lx", Crc);
      return Text;
    }
    case CodeTypeELF: {
      // The System V ABI's loop; the digest shows the value least
      // significant byte first.
      const uint32_t H = SystemVElf(0, reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
      const unsigned char Le[4] = {static_cast<unsigned char>(H), static_cast<unsigned char>(H >> 8),
                                   static_cast<unsigned char>(H >> 16), static_cast<unsigned char>(H >> 24)};
      return Hex(Le, 4);
    }
    default:
      return std::string();
  }
}

size_t TRecordingOwner::CountOf(int Type) const {
  size_t Count = 0;
  for (const auto& M : Messages) Count += M.Type == Type ? 1 : 0;
  return Count;
}

void TRecordingOwner::customEvent(QEvent* Event) {
  const TPostedMessageEvent* Posted = TPostedMessageEvent::FromEvent(Event);
  if (Posted == nullptr) return;
  const int Type = Posted->Message();
  if (Type != WM_CODER_DONE && Type != WM_CODER_PROGRESS) return;
  Messages.push_back({Type, Posted->WParam(), Posted->LParam()});
  if (OnMessage) OnMessage(Messages.back());
}

bool TRecordingOwner::RunUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
  if (Done()) return true;
  QEventLoop Loop;
  QTimer Guard;
  Guard.setSingleShot(true);
  QObject::connect(&Guard, &QTimer::timeout, &Loop, &QEventLoop::quit);
  // Checks after each handled message; the guard ends a wait that would hang.
  auto Previous = OnMessage;
  OnMessage = [&](const TMessage& M) {
    if (Previous) Previous(M);
    if (Done()) Loop.quit();
  };
  Guard.start(Timeout);
  if (!Done()) Loop.exec();
  OnMessage = Previous;
  return Done();
}

void DeliverPostedEvents() { QCoreApplication::sendPostedEvents(); }
