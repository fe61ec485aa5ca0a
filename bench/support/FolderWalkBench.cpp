// ListFolderFiles over a tree of 100 000 empty files (10 folders of 10
// sub-folders of 1000 files), made once in a temporary folder and listed
// from a warm cache; std::filesystem's recursive iterator as the peer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileHelpers.h"

namespace {

// 10 × 10 × 1000 gives 100,000 files in 100 sub-folders under 10 top folders.
constexpr int TopFolders = 10;
constexpr int SubFolders = 10;
constexpr int FilesPerFolder = 1000;

// Builds the tree in its constructor and removes it in its destructor; copying is deleted so that
// only one object ever removes the folder.
class TTree {
 public:
  TTree() {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated
    // buffer rather than the string's own storage.
    std::string Pattern = (std::filesystem::temp_directory_path() / "vorbin-walk-XXXXXX").string();
    std::vector<char> Name(Pattern.begin(), Pattern.end());
    Name.push_back('\0');
    if (mkdtemp(Name.data()) == nullptr) std::abort();
    Root = Name.data();
    for (int Top = 0; Top < TopFolders; ++Top)
      for (int Sub = 0; Sub < SubFolders; ++Sub) {
        std::string Folder = Root + "/top" + std::to_string(Top) + "/sub" + std::to_string(Sub);
        std::filesystem::create_directories(Folder);
        for (int File = 0; File < FilesPerFolder; ++File) {
          std::string Path = Folder + "/file" + std::to_string(File) + ".dat";
          int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
          // A file that cannot be created is left out without an error; the "files" counter then
          // shows fewer than 100,000.
          if (Fd >= 0) close(Fd);
        }
      }
  }
  ~TTree() {
    std::error_code Ignored;
    std::filesystem::remove_all(Root, Ignored);
  }
  TTree(const TTree&) = delete;
  TTree& operator=(const TTree&) = delete;

  std::string Root;
};

// The tree is made on first use, before the timed loop of whichever benchmark runs first, and
// removed at program exit.
const TTree& Tree() {
  static TTree Made;
  return Made;
}

void BM_ListFolderFiles(benchmark::State& State) {
  const std::string& Root = Tree().Root;
  size_t Count = 0;
  for (auto _ : State) {
    TStringsArray Files = ListFolderFiles(Root, true);
    Count = Files.size();
    benchmark::DoNotOptimize(Files.data());
  }
  // Count comes from the last iteration; both benchmarks report it so their lists can be compared.
  State.counters["files"] = static_cast<double>(Count);
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Count));
}
BENCHMARK(BM_ListFolderFiles)->Unit(benchmark::kMillisecond);

void BM_StdRecursiveIterator(benchmark::State& State) {
  const std::string& Root = Tree().Root;
  size_t Count = 0;
  for (auto _ : State) {
    std::vector<std::string> Files;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root))
      if (!Entry.is_directory()) Files.push_back(Entry.path().string());
    Count = Files.size();
    benchmark::DoNotOptimize(Files.data());
  }
  State.counters["files"] = static_cast<double>(Count);
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Count));
}
BENCHMARK(BM_StdRecursiveIterator)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
