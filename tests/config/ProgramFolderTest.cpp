// Where the settings files live: the executable's folder when writable and
// not an installed copy's, else the per-user configuration folder from the
// environment.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "ConfigHost.h"
#include "TempFolder.h"
#include "myConfig.h"

namespace {

// Sets or clears environment variables for one test and puts them back.
class TEnvironment {
 public:
  // Restores each variable Set touched to its state before the first Set of it.
  ~TEnvironment() {
    for (const auto& [Name, Value] : Saved) {
      if (Value) {
        ::setenv(Name.c_str(), Value->c_str(), 1);
      } else {
        ::unsetenv(Name.c_str());
      }
    }
  }
  void Set(const std::string& Name, const char* Value) {
    // Only the first Set of a name records the old value, so setting a name twice still restores
    // the original.
    if (!Saved.count(Name)) {
      const char* Old = std::getenv(Name.c_str());
      Saved[Name] = Old ? std::optional<std::string>(Old) : std::nullopt;
    }
    if (Value) {
      ::setenv(Name.c_str(), Value, 1);
    } else {
      ::unsetenv(Name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> Saved;
};

}  // namespace

TEST(ProgramFolder, IsTheExecutablesFolderWhenItIsWritable) {
  // The test program's own folder, with the trailing "/" the functions return.
  const std::string Expected = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(ExecutableFolder(), Expected);
  // The test needs that folder writable; only then is FindProgramFolder expected to pick it.
  ASSERT_EQ(::access(Expected.c_str(), W_OK), 0);
  EXPECT_EQ(FindProgramFolder(), Expected);
}

TEST(ProgramFolder, TheUserConfigurationFolderFollowsTheEnvironment) {
  const passwd* Entry = ::getpwuid(::getuid());
  ASSERT_NE(Entry, nullptr);
  const std::string PasswordHome = std::string(Entry->pw_dir) + "/.config/Vorbin/";
  struct TCase {
    const char* ConfigHome;
    const char* Home;
    std::string Expected;
  };
  // An absolute XDG_CONFIG_HOME is used with or without its trailing "/"; a relative or empty one
  // falls back to HOME; an empty or unset HOME falls back to the password database's home.
  const std::vector<TCase> Cases = {
      {"/x/cfg", "/h", "/x/cfg/Vorbin/"},       {"/x/cfg/", "/h", "/x/cfg/Vorbin/"},
      {"relative", "/h", "/h/.config/Vorbin/"}, {"", "/h/", "/h/.config/Vorbin/"},
      {nullptr, "/h", "/h/.config/Vorbin/"},    {nullptr, "", PasswordHome},
      {nullptr, nullptr, PasswordHome},
  };
  for (const TCase& Case : Cases) {
    // A fresh TEnvironment per case restores both variables before the next case.
    TEnvironment Environment;
    Environment.Set("XDG_CONFIG_HOME", Case.ConfigHome);
    Environment.Set("HOME", Case.Home);
    EXPECT_EQ(UserConfigFolder(), Case.Expected)
        << (Case.ConfigHome ? Case.ConfigHome : "(unset)") << ", " << (Case.Home ? Case.Home : "(unset)");
  }
}

TEST(ProgramFolder, MakeProgramFolderMakesEveryMissingParent) {
  TTempFolder Folder;
  InitConfig(Folder / "a/b/c");
  // Every missing level a, b and c is made; the second call on the existing folder still succeeds.
  EXPECT_TRUE(MakeProgramFolder());
  EXPECT_TRUE(std::filesystem::is_directory(Folder / "a/b/c"));
  EXPECT_TRUE(MakeProgramFolder());
  WriteFileBytes(Folder / "file", "");
  InitConfig(Folder / "file/sub");
  // A path beneath a regular file cannot be made, which gives false instead of throwing.
  EXPECT_FALSE(MakeProgramFolder());
}

TEST(ProgramFolder, AnInstalledCopyKeepsItsSettingsInTheUserFolderWhoeverRunsIt) {
  TTempFolder Root;
  TEnvironment Environment;
  // The user folder lands inside the temporary root, so nothing outside it is touched.
  Environment.Set("XDG_CONFIG_HOME", (Root / "config").c_str());
  const std::string UserFolder = Root / "config/Vorbin/";
  EXPECT_TRUE(std::filesystem::path(InstallMarker()).is_relative()) << InstallMarker();

  // The bin folder is writable in every case (as it is to root in a system
  // prefix): only what the install put beside it decides.
  enum class TMarker { None, File, Link, Folder, DanglingLink };
  struct TCase {
    const char* What;
    TMarker Marker;
    bool Installed;
  };
  const TCase Cases[] = {
      {"a build or portable copy", TMarker::None, false},
      {"installed", TMarker::File, true},
      {"installed, the marker a link to a file", TMarker::Link, true},
      {"a folder where the marker goes", TMarker::Folder, false},
      {"a dangling link where the marker goes", TMarker::DanglingLink, false},
  };
  int Number = 0;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // A prefix of its own for each case, since the marker lies outside bin.
    const std::string Bin = Root / ("prefix" + std::to_string(++Number) + "/bin/");
    std::filesystem::create_directories(Bin);
    // lexically_normal resolves steps such as ".." in the text alone, giving the marker's place
    // relative to bin.
    const std::filesystem::path Marker = std::filesystem::path(Bin + InstallMarker()).lexically_normal();
    std::filesystem::create_directories(Marker.parent_path());
    switch (Case.Marker) {
      case TMarker::None:
        break;
      case TMarker::File:
        WriteFileBytes(Marker, "installed");
        break;
      case TMarker::Link:
        WriteFileBytes(Marker.string() + ".real", "installed");
        // The link's target is relative, so it is found in the marker's own folder; only a marker
        // that leads to a regular file marks an installed copy, as the Folder and DanglingLink
        // cases show.
        std::filesystem::create_symlink(Marker.filename().string() + ".real", Marker);
        break;
      case TMarker::Folder:
        std::filesystem::create_directory(Marker);
        break;
      case TMarker::DanglingLink:
        std::filesystem::create_symlink("nowhere", Marker);
        break;
    }
    // The folder is writable in every case, so a false Installed can only come from the marker.
    ASSERT_EQ(::access(Bin.c_str(), W_OK), 0);
    EXPECT_EQ(IsInstalledCopy(Bin), Case.Installed);
    EXPECT_EQ(ProgramFolderFor(Bin), Case.Installed ? UserFolder : Bin);
    // The folder without its trailing "/" is the same folder.
    EXPECT_EQ(ProgramFolderFor(Bin.substr(0, Bin.size() - 1)), Case.Installed ? UserFolder : Bin);
  }
  // No executable folder known: the user's folder.
  EXPECT_FALSE(IsInstalledCopy(""));
  EXPECT_EQ(ProgramFolderFor(""), UserFolder);
}
