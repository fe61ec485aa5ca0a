// The temporary folder of the tests.
#include "TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

// mkdtemp fills in the six X's in place and creates the folder with owner-only access; Path_ is
// set only once that has succeeded.
TTempFolder::TTempFolder() {
  std::string Pattern = (std::filesystem::temp_directory_path() / "vorbin-test-XXXXXX").string();
  if (::mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Path_ = Pattern;
}

TTempFolder::~TTempFolder() {
  namespace fs = std::filesystem;
  std::error_code Ignored;
  // Gives back permissions a test took away, so that everything can go.
  fs::permissions(Path_, fs::perms::owner_all, fs::perm_options::add, Ignored);
  // Each entry gets its permissions while the iterator stands on it, before increment descends
  // into it, so a folder made unreadable is opened in time; errors are ignored so the destructor
  // never throws.
  for (auto It = fs::recursive_directory_iterator(Path_, Ignored); It != fs::recursive_directory_iterator();
       It.increment(Ignored)) {
    // fs::permissions follows a link, so links are skipped to leave their targets, which may lie
    // outside the folder, untouched.
    if (!It->is_symlink(Ignored))
      fs::permissions(It->path(), fs::perms::owner_all, fs::perm_options::add, Ignored);
  }
  fs::remove_all(Path_, Ignored);
}

std::string TTempFolder::MakeFile(const std::string& Name, const std::string& Content) const {
  const std::string File = *this / Name;
  // Existing content is replaced; the stream's state is not checked here, and WriteFileBytes is
  // the writer that throws.
  std::ofstream Out(File, std::ios::binary | std::ios::trunc);
  Out << Content;
  return File;
}

std::string TTempFolder::MakeFile(const std::string& Name, const std::vector<uint8_t>& Content) const {
  return MakeFile(Name, std::string(Content.begin(), Content.end()));
}

std::string TTempFolder::MakeFolder(const std::string& Name) const {
  const std::string Folder = *this / Name;
  // Missing parents are made too, so Name may hold "/"; an existing folder is no error.
  std::filesystem::create_directories(Folder);
  return Folder;
}

std::string TTempFolder::MakeLink(const std::string& Name, const std::string& Target) const {
  const std::string Link = *this / Name;
  // Target is stored as given; a relative one resolves against the link's folder.
  if (::symlink(Target.c_str(), Link.c_str()) != 0) throw std::runtime_error("symlink failed");
  return Link;
}

std::string TTempFolder::MakeUnreadable(const std::string& Name, const std::string& Content) const {
  const std::string File = MakeFile(Name, Content);
  if (::chmod(File.c_str(), 0) != 0) throw std::runtime_error("chmod failed");
  return File;
}

std::string TTempFolder::MakeFifo(const std::string& Name) const {
  const std::string Fifo = *this / Name;
  if (::mkfifo(Fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  return Fifo;
}

std::string ReadFileBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + Path);
}
