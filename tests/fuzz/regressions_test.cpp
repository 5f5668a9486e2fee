#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace {

namespace fs = std::filesystem;

const fs::path kKept = fs::path(SCROLLIN_SOURCE_DIR) / "fuzz" / "regressions";

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every input a fuzz run found fault with, and every input of a fault found otherwise, stays in
// fuzz/regressions/TARGET and must pass that target's checks for good.
TEST(FuzzRegressions, KeptInputsPassTheirChecks) {
  for (const fuzz::Target& target : fuzz::Targets()) {
    for (const fs::path& file : FilesIn(kKept / target.name)) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      try {
        target.check(bytes);
      } catch (const fuzz::CheckFailed& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

TEST(FuzzRegressions, EveryFolderNamesATarget) {
  for (const auto& entry : fs::directory_iterator(kKept)) {
    EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr) << entry.path();
  }
}

}  // namespace
