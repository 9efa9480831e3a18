/*
 * Checks where the game's data folder is placed by default and how folders are created. The tests
 * work on the real process environment and file system, so each puts back or removes what it
 * changed.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test, then puts it back.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied, since setenv may invalidate what
  // getenv returned; the name is kept as a pointer only and must outlive this object.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, DataFolderFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/u", "/xdg/data/game"},
      {nullptr, "/home/u", "/home/u/.local/share/game"},
      {"", "/home/u", "/home/u/.local/share/game"},
      {"relative/dir", "/home/u", "/home/u/.local/share/game"},  // ignored as the XDG rules say
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Paths::DefaultDataFolder("game"), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

// With neither variable set, the home folder has to come from the user database, so only the shape
// of the path can be checked.
TEST(Paths, WithoutHomeThePasswordEntryIsUsed) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  fs::path folder = Paths::DefaultDataFolder("game");
  // Every user this runs as has a password entry with a home folder.
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(folder.filename(), "game");
  EXPECT_EQ(folder.parent_path().filename(), "share");
}

TEST(Paths, EnsureFolderCreatesOrExplains) {
  // The process ID keeps parallel runs apart, and the removal clears leftovers of an earlier run
  // with the same ID.
  fs::path root = fs::temp_directory_path() / ("mr-paths-" + std::to_string(getpid()));
  fs::remove_all(root);
  EXPECT_EQ(Paths::EnsureFolder(root / "a" / "b"), "");
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_EQ(Paths::EnsureFolder(root / "a" / "b"), "") << "an existing folder is fine";

  // The temporary stream closes at the end of this statement. A plain file now stands where a
  // folder, or a folder's parent, is wanted.
  std::ofstream(root / "file") << "x";
  EXPECT_NE(Paths::EnsureFolder(root / "file"), "");
  EXPECT_NE(Paths::EnsureFolder(root / "file" / "sub"), "");
  EXPECT_FALSE(fs::exists(root / "file" / "sub"));
  EXPECT_NE(Paths::EnsureFolder(""), "");
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
