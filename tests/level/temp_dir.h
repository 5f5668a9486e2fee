#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "level/data_paths.h"
#include "tests/system/system.h"

namespace level_test {

// A fresh empty folder under the system's temporary folder for the test's life, gone afterwards.
// Tests name their files inside it with At; its "files" folder is the game's portable data
// folder there (Paths), so nothing touches the repository or depends on the working directory.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test_system::MakeTempFolder("scrollin-level"); }
  void TearDown() override { RemoveAll(dir_); }

 public:
  std::filesystem::path At(const std::filesystem::path& relative) const { return dir_ / relative; }
  // Removes a file or folder that a test may have protected: permission bits taken away would
  // stop a non-root user, and Windows deletes no read-only file.
  static void RemoveAll(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path, ec);
  }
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

  // Whether a file or folder without the permission bit stops this process (not for root, nor
  // on Windows), and whether the bits read back as set (not on Windows).
  bool PermissionsBindUs() const { return test_system::PermissionsBindUs(dir_); }
  bool KeepsPermissionBits() const { return test_system::KeepsPermissionBits(dir_); }

 protected:
  std::filesystem::path dir_;
};

}  // namespace level_test
