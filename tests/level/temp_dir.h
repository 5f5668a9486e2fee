#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "level/data_paths.h"

namespace level_test {

// A fresh empty folder under the system's temporary folder for the test's life, gone afterwards.
// Tests name their files inside it with At; its "files" folder is the game's portable data
// folder there (Paths), so nothing touches the repository or depends on the working directory.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "scrollin-level-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Permission bits a test took away would stop a non-root user from cleaning up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(dir_, ec);
  }

 public:
  std::filesystem::path At(const std::filesystem::path& relative) const { return dir_ / relative; }
  // The folder's "files" as a portable data folder, as in a source checkout.
  level::DataPaths Paths() const { return level::DataPaths::Portable(At("files")); }

  static void WriteText(const std::filesystem::path& path, std::string_view text) {
    if (path.has_parent_path()) {
      std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
  }

  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // Names of everything in the folder, sorted and joined by blanks, to see that no temporary
  // file was left behind.
  static std::string Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    std::string out;
    for (const std::string& name : names) {
      out += (out.empty() ? "" : " ") + name;
    }
    return out;
  }

  static bool IsRoot() { return ::geteuid() == 0; }

  // The id of a process that has ended, as the owner of a temporary file a killed write left.
  static pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
      ::_exit(0);
    }
    EXPECT_GT(child, 0);
    EXPECT_EQ(::waitpid(child, nullptr, 0), child);
    return child;
  }

 protected:
  std::filesystem::path dir_;
};

}  // namespace level_test
