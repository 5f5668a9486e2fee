/*
 * Checks how the per-user data and configuration folders are chosen. A table drives the XDG rule
 * with plain strings, without touching the environment. The fixture tests then set the real
 * variables, under paths in a temporary directory, and ask for both folders. Since the environment
 * belongs to the whole process, the fixture saves the three variables before each test and puts
 * them back afterwards.
 */
#include "platform/system_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/level/temp_dir.h"
#include "tests/system/system.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The XDG rules for both folders: the variable when it is an absolute path, else the folder under
// an absolute HOME, else none.
TEST(XdgFolder, TakesOnlyAbsolutePathsAndFallsBackToHome) {
  struct Case {
    const char* variable;  // nullptr: unset
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", fs::path("/data/scrollin")},
      {nullptr, "/home/p", fs::path("/home/p/.local/share/scrollin")},
      {"", "/home/p", fs::path("/home/p/.local/share/scrollin")},
      {"reldata", "/home/p", fs::path("/home/p/.local/share/scrollin")},
      {"./data", "/home/p", fs::path("/home/p/.local/share/scrollin")},
      {"/data", nullptr, fs::path("/data/scrollin")},
      {nullptr, nullptr, std::nullopt},
      {"", "", std::nullopt},
      {"reldata", "relhome", std::nullopt},
  };
  for (const Case& c : cases) {
    // The third argument is the part added under HOME only: "/data" gives /data/scrollin, while
    // "reldata" with "/home/p" gives /home/p/.local/share/scrollin.
    EXPECT_EQ(XdgFolder(c.variable, c.home, fs::path(".local") / "share", "scrollin"), c.expected)
        << (c.variable ? c.variable : "(unset)") << ", HOME " << (c.home ? c.home : "(unset)");
  }
}

// Both folders by the same rule from the process's environment, and neither made by asking.
class SystemFolders : public level_test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      saved_.emplace_back(name, test_system::GetEnv(name));
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      value ? test_system::SetEnv(name, *value) : test_system::UnsetEnv(name);
    }
    InTempDir::TearDown();
  }
  // An empty optional records a variable that was unset, so TearDown removes it again instead of
  // leaving it set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemFolders, EmptyVariablesMeanTheFoldersUnderHomeAndNothingIsMade) {
  test_system::SetEnv("HOME", At("home").string());
  test_system::SetEnv("XDG_DATA_HOME", "");
  test_system::SetEnv("XDG_CONFIG_HOME", "relative");
  EXPECT_EQ(PlayerFolder("scrollin"), At("home/.local/share/scrollin"));
  EXPECT_EQ(ConfigFolder("scrollin"), At("home/.config/scrollin"));
  // Even "home" is absent here, so the answers above did not depend on the folder existing.
  EXPECT_EQ(Listing(dir_), "");

  // XDG_DATA_HOME is still empty and XDG_CONFIG_HOME still relative, so without HOME neither
  // folder has an absolute base.
  test_system::UnsetEnv("HOME");
  EXPECT_EQ(PlayerFolder("scrollin"), std::nullopt);
  EXPECT_EQ(ConfigFolder("scrollin"), std::nullopt);
  test_system::SetEnv("XDG_DATA_HOME", At("data").string());
  EXPECT_EQ(PlayerFolder("scrollin"), At("data/scrollin"));
  EXPECT_EQ(Listing(dir_), "");
}

}  // namespace
}  // namespace platform
