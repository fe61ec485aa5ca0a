// Where the settings files live: the executable's folder when writable, else
// the per-user configuration folder from the environment.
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
  // Each variable touched through Set gets back its value from before the first Set, or is unset
  // again if it had none.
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
    // Only the first Set of a name saves the old value, so setting a name twice still restores
    // what it was before this object.
    if (!Saved.count(Name)) {
      const char* Old = std::getenv(Name.c_str());
      Saved[Name] = Old ? std::optional<std::string>(Old) : std::nullopt;
    }
    // A null Value unsets the variable, so the cases can test the fallbacks for unset variables.
    if (Value) {
      ::setenv(Name.c_str(), Value, 1);
    } else {
      ::unsetenv(Name.c_str());
    }
  }

 private:
  // Maps each touched name to its earlier value; nullopt means the name was unset.
  std::map<std::string, std::optional<std::string>> Saved;
};

}  // namespace

TEST(ProgramFolder, IsTheExecutablesFolderWhenItIsWritable) {
  // /proc/self/exe links to the running executable on Linux; its folder plus a trailing slash is
  // the expected answer.
  const std::string Expected = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(ExecutableFolder(), Expected);
  // FindProgramFolder is only expected to pick this folder when it is writable, so a read-only
  // build folder stops the test here.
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
  // XDG_CONFIG_HOME counts only when absolute, with no doubled slash. An empty, relative or unset
  // value falls back to HOME plus ".config". An empty or unset HOME falls back to the password
  // database's home folder.
  const std::vector<TCase> Cases = {
      {"/x/cfg", "/h", "/x/cfg/Vorbin/"},       {"/x/cfg/", "/h", "/x/cfg/Vorbin/"},
      {"relative", "/h", "/h/.config/Vorbin/"}, {"", "/h/", "/h/.config/Vorbin/"},
      {nullptr, "/h", "/h/.config/Vorbin/"},    {nullptr, "", PasswordHome},
      {nullptr, nullptr, PasswordHome},
  };
  for (const TCase& Case : Cases) {
    // A fresh object for each case, so each case starts from the process's own environment and
    // leaves it unchanged.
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
  EXPECT_TRUE(MakeProgramFolder());
  EXPECT_TRUE(std::filesystem::is_directory(Folder / "a/b/c"));
  // A second call on the folder that now exists still reports success.
  EXPECT_TRUE(MakeProgramFolder());
  // A regular file where a parent folder should be makes creation fail.
  WriteFileBytes(Folder / "file", "");
  InitConfig(Folder / "file/sub");
  EXPECT_FALSE(MakeProgramFolder());
}
