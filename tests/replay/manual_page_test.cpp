#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "replay/command_line.h"

namespace replay {
namespace {

// The options an item of the manual page's OPTIONS section names in its head (the line after
// .TP), as typed: roff's "\-" read as "-".
std::set<std::string> ManualOptions(std::istream& page) {
  std::set<std::string> named;
  bool inOptions = false;
  bool head = false;
  const std::regex option(R"((^|[^\w-])(--?[a-z][a-z-]*))");
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH", 0) == 0) {
      inOptions = line == ".SH OPTIONS";
      continue;
    }
    if (!inOptions) {
      continue;
    }
    if (line == ".TP") {
      head = true;
      continue;
    }
    if (head) {
      for (size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
        line.erase(at, 1);
      }
      for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) {
        named.insert((*it)[2]);
      }
      head = false;
    }
  }
  return named;
}

TEST(ManualPage, ReadsTheHeadsOfItsOptions) {
  std::istringstream page(
      ".SH SYNOPSIS\n.TP\n.B \\-\\-synopsis\n"
      ".SH OPTIONS\n.TP\n.BR \\-\\-help \", \" \\-h\nthe text, with \\-\\-lang\n"
      ".TP\n.BI \\-\\-user\\-dir \" DIR\"\nthe folder\n"
      ".SH FILES\n.TP\n.I \\-\\-files\n");
  EXPECT_EQ(ManualOptions(page), (std::set<std::string>{"--help", "-h", "--user-dir"}));
}

// The installed manual page describes every option of the command line, and none it does not
// take.
TEST(ManualPage, DescribesEveryOptionOfTheCommandLine) {
  std::ifstream page(SCROLLIN_SOURCE_DIR "/dist/scrollin.6");
  ASSERT_TRUE(page) << "dist/scrollin.6";
  const std::set<std::string> described = ManualOptions(page);
  std::set<std::string> taken;
  for (const Option& option : Options()) {
    taken.insert(std::string(option.name));
    if (!option.shortName.empty()) {
      taken.insert(std::string(option.shortName));
    }
  }
  for (const std::string& name : taken) {
    EXPECT_TRUE(described.count(name)) << "the manual page's OPTIONS lack " << name;
  }
  for (const std::string& name : described) {
    EXPECT_TRUE(taken.count(name))
        << "the manual page describes " << name << ", which the command line does not take";
  }
}

}  // namespace
}  // namespace replay
