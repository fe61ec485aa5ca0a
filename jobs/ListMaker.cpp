// The list maker: walk, hash, sort, write.
#include "ListMaker.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "AtomicSave.h"
#include "ChecksumList.h"
#include "ChecksumOutput.h"
#include "ChunkFile.h"
#include "DigestTypes.h"
#include "FileHelpers.h"
#include "hash_engine.h"
#include "several_hashes.h"

namespace {

constexpr size_t kReadSize = 1024 * 1024;  // a multiple of 64, as FeedBuffer wants

struct TFound {
  std::string Name;                  // relative to the folder
  std::vector<std::string> Digests;  // one per list; none when it could not be hashed
  std::string Cause;                 // why it has none
};

// Reads until Len bytes or the end of the file: every buffer but the last
// must be whole for the hash.
size_t ReadFull(TChunkFile& File, uint8_t* Buf, size_t Len) {
  size_t Done = 0;
  while (Done < Len) {
    const size_t Got = File.Read(Buf + Done, Len - Done);
    if (Got == 0) break;
    Done += Got;
  }
  return Done;
}

// The digest text of the file at Path for each of Types, read once; none
// when Stop came first. Throws TFileFailure (the file's cause) or
// EHashError.
std::vector<std::string> HashFile(const std::string& Path, const std::vector<TCodeType>& Types,
                                  std::vector<uint8_t>& Buf, const std::atomic<bool>& Stop,
                                  const std::function<void(int64_t)>& OnBytes) {
  TChunkFile File(Path);
  std::vector<std::unique_ptr<AHash>> Members;
  for (const TCodeType Type : Types) Members.push_back(CreateHashByType(Type));
  TSeveralHashes Hash(std::move(Members));
  uint8_t Unused = 0;
  Hash.StartDigest(&Unused, std::string());
  const int64_t Size = File.SizeAtOpen();
  int64_t Count = 0;
  do {
    if (Stop.load()) return {};
    const auto Want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Buf.size()), Size - Count));
    const size_t Got = Want > 0 ? ReadFull(File, Buf.data(), Want) : 0;
    // Fewer bytes than the size it had when opened, yet unchanged.
    if (Got < Want) throw TFileFailure(TFailureKind::ContentNotItsSize);
    Count += static_cast<int64_t>(Got);
    Hash.FeedBuffer(Buf.data(), static_cast<int32_t>(Got), Count == Size);
    File.CheckUnchanged();
    OnBytes(static_cast<int64_t>(Got));
  } while (Count < Size);
  // Bytes beyond the size it was opened with: it grew while it was read.
  if (File.Read(Buf.data(), 1) != 0) throw TFileFailure(TFailureKind::ContentNotItsSize);
  File.CheckUnchanged();
  return Hash.Texts();
}

namespace fs = std::filesystem;

// The list's own name relative to Folder, or "" when it lies outside. Its
// folder is resolved, its name is not: a link in the list's place is where
// the list goes (the save replaces the link, never the link's target), so
// the link is left out and the file it leads to is listed.
std::string ListNameInside(const std::string& Folder, const std::string& ListPath) {
  std::error_code Error;
  const fs::path Root = fs::canonical(Folder, Error);
  if (Error) return "";
  const fs::path Written = fs::absolute(ListPath, Error);
  const fs::path Name = Written.filename();
  if (Error || Name.empty() || Name == "." || Name == "..") return "";
  const fs::path Place = fs::canonical(Written.parent_path(), Error);
  if (Error) return "";
  const fs::path Relative = (Place / Name).lexically_relative(Root);
  if (Relative.empty() || *Relative.begin() == "..") return "";
  return Relative.generic_string();
}

// Path lexically normal, without a trailing '/'.
fs::path NormalFolder(const fs::path& Path) {
  fs::path Normal = Path.lexically_normal();
  if (!Normal.has_filename() && Normal != Normal.root_path()) Normal = Normal.parent_path();
  return Normal;
}

// What goes before each name (relative to Folder) for the name to be found
// from the list's own folder, where sha256sum -c and the check window look
// for it: "" when the list lies in Folder, "../" from a sub-folder of it,
// "../photos/" from a sibling. The lexical path keeps the folder names the
// user chose; where a link makes ".." lead elsewhere, the path between the
// resolved folders is taken instead.
std::string NamePrefix(const std::string& Folder, const std::string& ListPath) {
  std::error_code Error;
  const fs::path Root = fs::absolute(Folder, Error);
  if (Error) return "";
  const fs::path Place = fs::absolute(ListPath, Error).parent_path();
  if (Error) return "";
  // Asked of the file system, which resolves links as sha256sum will.
  const auto LeadsToRoot = [&Place, &Root](const fs::path& Relative) {
    std::error_code Unknown;
    return !Relative.empty() && fs::equivalent(Place / Relative, Root, Unknown);
  };
  if (LeadsToRoot(".")) return "";
  const fs::path Lexical = NormalFolder(Root).lexically_relative(NormalFolder(Place));
  if (LeadsToRoot(Lexical)) return Lexical.generic_string() + '/';
  const fs::path RealRoot = fs::canonical(Root, Error);
  if (!Error) {
    const fs::path Real = RealRoot.lexically_relative(fs::canonical(Place, Error));
    if (!Error && LeadsToRoot(Real)) return Real.generic_string() + '/';
  }
  // Neither can be confirmed (the list's folder cannot be reached, and the
  // save will say why): the lexical path is the best guess.
  if (Lexical.empty() || Lexical == ".") return "";
  return Lexical.generic_string() + '/';
}

// The tag of a tagged line: "MD5", "SHA256", ... as coreutils writes them.
std::string TypeTag(TCodeType Type) {
  for (const TDigestType& Known : KnownDigestTypes())
    if (Known.Type == Type) return Known.Name;
  return "";
}

}  // namespace

TMadeList MakeChecksumList(const TListRequest& Request, const std::atomic<bool>& Stop,
                           const std::function<void(const TListProgress&)>& OnProgress) {
  TMadeList Result;
  std::vector<TListTarget> Targets{{Request.Type, Request.ListPath, Request.Tag}};
  Targets.insert(Targets.end(), Request.Also.begin(), Request.Also.end());
  std::vector<TCodeType> Types;
  std::vector<std::string> Tags;
  for (const TListTarget& Target : Targets) {
    Types.push_back(Target.Type);
    Tags.push_back(TypeTag(Target.Type));
    if (Tags.back().empty()) {
      Result.Error = "Unknown hash type";
      return Result;
    }
  }
  if (Request.Folder.empty()) {
    Result.Error = std::generic_category().message(ENOENT);
    return Result;
  }
  // Asked before the work, so that a list that may not be replaced costs no
  // hashing; the save asks again, for one that appears meanwhile.
  for (const TListTarget& Target : Targets) {
    std::error_code Missing;
    if (!Request.Replace &&
        std::filesystem::exists(std::filesystem::symlink_status(Target.ListPath, Missing))) {
      Result.Outcome = TListOutcome::Exists;
      Result.NotSaved = Target.ListPath;
      return Result;
    }
  }

  const std::string Prefix = Request.Folder.back() == '/' ? Request.Folder : Request.Folder + '/';
  // No list lists itself, nor the others made with it.
  std::vector<std::string> Skipped;
  for (const TListTarget& Target : Targets)
    Skipped.push_back(ListNameInside(Request.Folder, Target.ListPath));
  std::vector<TFound> Found;
  int RootError = 0;
  WalkFolderFiles(
      Request.Folder, true,
      [&](std::string&& Path) {
        std::string Name = Path.substr(Prefix.size());
        if (std::find(Skipped.begin(), Skipped.end(), Name) == Skipped.end())
          Found.push_back({std::move(Name), {}, ""});
        return !Stop.load();
      },
      [&](const std::string& Path, int Error) {
        if (Path == Request.Folder)
          RootError = Error;
        else
          Result.Unlisted.push_back(
              {Path.substr(Prefix.size()) + '/', std::generic_category().message(Error)});
      });
  if (RootError != 0) {
    Result.Error = std::generic_category().message(RootError);
    return Result;
  }
  std::sort(Found.begin(), Found.end(), [](const TFound& A, const TFound& B) { return A.Name < B.Name; });

  TListProgress Progress;
  Progress.FilesTotal = Found.size();
  for (const TFound& File : Found) Progress.BytesTotal += GetFileSizeByName(Prefix + File.Name);
  std::vector<uint8_t> Buf(kReadSize);
  for (TFound& File : Found) {
    if (Stop.load()) break;
    Progress.Current = File.Name;
    if (OnProgress) OnProgress(Progress);
    try {
      File.Digests = HashFile(Prefix + File.Name, Types, Buf, Stop, [&](int64_t Bytes) {
        Progress.BytesDone += Bytes;
        if (OnProgress) OnProgress(Progress);
      });
    } catch (const std::exception& Error) {
      File.Cause = Error.what();
    }
    ++Progress.FilesDone;
  }
  if (Stop.load()) {
    Result.Outcome = TListOutcome::Stopped;
    return Result;
  }
  Progress.Current.clear();
  if (OnProgress) OnProgress(Progress);

  for (const TFound& File : Found) {
    if (File.Digests.empty()) {
      Result.Unlisted.push_back({File.Name, File.Cause});
      continue;
    }
    ++Result.Listed;
  }
  std::sort(Result.Unlisted.begin(), Result.Unlisted.end(),
            [](const TUnlisted& A, const TUnlisted& B) { return A.Name < B.Name; });
  // A list of no file would check as "no properly formatted lines", and would
  // replace an old list with nothing.
  if (Result.Listed == 0) {
    Result.Outcome = TListOutcome::Empty;
    return Result;
  }

  for (size_t Index = 0; Index < Targets.size(); ++Index) {
    const TListTarget& Target = Targets[Index];
    const std::string Before = NamePrefix(Request.Folder, Target.ListPath);
    std::string Text;
    TLineStyle Style;
    Style.Tag = Target.Tag;
    for (const TFound& File : Found) {
      if (File.Digests.empty()) continue;
      Text += FormatDigestLine(Tags[Index], File.Digests[Index], ListEntryName(Before + File.Name), Style);
      Text += '\n';
    }
    const TSaveResult Saved = SaveFileAtomically(Target.ListPath, Text, Request.Replace);
    switch (Saved.Outcome) {
      case TSaveOutcome::Saved:
        Result.Saved.push_back(Target.ListPath);
        continue;
      case TSaveOutcome::Exists:
        Result.Outcome = TListOutcome::Exists;
        break;
      case TSaveOutcome::Failed:
        Result.Outcome = TListOutcome::Failed;
        Result.Error = Saved.Error;
        break;
    }
    Result.NotSaved = Target.ListPath;
    return Result;
  }
  Result.Outcome = TListOutcome::Saved;
  return Result;
}

TListMaker::TListMaker(QObject* Parent)
    : QObject(Parent),
      Figures([this](std::vector<TListProgress>& Items) {
        if (Running) emit ProgressMade(Items.back());
      }),
      Ended([this](std::vector<TMadeList>& Items) {
        Running = false;
        Job.Join();
        emit Finished(Items.back());
      }) {}

TListMaker::~TListMaker() { StopFlag.store(true); }

bool TListMaker::Start(const TListRequest& Request) {
  if (Running) return false;
  Job.Join();  // a finished job's thread
  StopFlag.store(false);
  Running = true;
  const bool Started =
      Job.Start([this, Request, Progress = Figures.Sender(), Result = Ended.Sender()](const TJobControl&) {
        TMadeList Made;
        try {
          Made = MakeChecksumList(Request, StopFlag,
                                  [&Progress](const TListProgress& Now) { Progress.Replace(Now); });
        } catch (const std::exception& Error) {
          Made.Outcome = TListOutcome::Failed;
          Made.Error = Error.what();
        }
        Result.Post(std::move(Made));
      });
  if (!Started) {
    TMadeList Made;
    Made.Error = "Cannot create a thread for the job";
    Ended.Sender().Post(std::move(Made));
  }
  return true;
}

void TListMaker::Stop() { StopFlag.store(true); }
