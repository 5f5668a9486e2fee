/*
 * Tests the file helpers: finding a path whose letter case differs from the disk's, reading a
 * whole file under a size limit, and comparing names without regard to ASCII case. The first two
 * work on files written to a temporary folder. Reading also finds names in another letter case,
 * and reports failures as LoadError with the file's name in the message.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "tests/platform/media_fixtures.h"
#include "tests/system/system.h"

namespace {

TEST(FilesTest, NamesDifferingOnlyInLetterCaseAreFound) {
  media_fixtures::TempFolder folder;
  folder.Write("Files/Level0/Slunko.JPG", {1, 2, 3});
  folder.Write("other/exact.bmp", {4});
  struct Row {
    const char* asked;
    const char* found;  // relative to the folder; nullptr: returned unchanged
  };
  // Folders are matched as well as the file name. When any part is missing the path comes back
  // exactly as asked: for "files/level0/missing.jpg" the two folders that do match are not
  // respelled.
  const Row rows[] = {
      {"Files/Level0/Slunko.JPG", "Files/Level0/Slunko.JPG"},
      {"files/level0/slunko.jpg", "Files/Level0/Slunko.JPG"},
      {"FILES/LEVEL0/SLUNKO.jpg", "Files/Level0/Slunko.JPG"},
      {"other/exact.bmp", "other/exact.bmp"},
      {"Other/EXACT.BMP", "other/exact.bmp"},
      {"files/level0/missing.jpg", nullptr},
      {"nowhere/slunko.jpg", nullptr},
  };
  // Where the file system itself ignores letter case, the name asked opens the file as it is.
  const bool ignoresCase = test_system::IgnoresLetterCase(folder.Root());
  for (const Row& row : rows) {
    std::filesystem::path asked = folder.Root() / row.asked;
    std::filesystem::path expected = row.found && !ignoresCase ? folder.Root() / row.found : asked;
    EXPECT_EQ(platform::ResolveCaseInsensitive(asked), expected) << row.asked;
  }
}

TEST(FilesTest, ReadingGivesTheBytesOrALoadErrorNamingTheFile) {
  media_fixtures::TempFolder folder;
  folder.Write("files/Hodiny.bmp", {7, 8, 9});
  // The limit is inclusive: three bytes pass with a limit of 3, and the same file is refused below
  // with a limit of 2.
  EXPECT_EQ(platform::ReadFileBytes(folder.Root() / "files/hodiny.bmp", 3),
            (std::vector<uint8_t>{7, 8, 9}));
  try {
    platform::ReadFileBytes(folder.Root() / "files/absent.bmp", 100);
    FAIL() << "a missing file was read";
  } catch (const platform::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("absent.bmp"), std::string::npos) << e.what();
  }
  // On Linux a folder can be opened for reading and only the read itself fails, so a successful
  // open is not enough.
  EXPECT_THROW(platform::ReadFileBytes(folder.Root() / "files", 100), platform::LoadError)
      << "a folder";
  try {
    platform::ReadFileBytes(folder.Root() / "files/hodiny.bmp", 2);
    FAIL() << "a file above the limit was read";
  } catch (const platform::LoadError& e) {
    // The message gives the name as the caller spelled it, not the "Hodiny.bmp" that was written.
    EXPECT_NE(std::string(e.what()).find("hodiny.bmp' is larger than 2 bytes"), std::string::npos)
        << e.what();
  }
}

TEST(FilesTest, CaseIsIgnoredForAsciiLettersOnly) {
  EXPECT_TRUE(platform::EqualsIgnoreCase("maincharPrava", "MAINCHARprava"));
  // One name is the start of the other, so the lengths must count too.
  EXPECT_FALSE(platform::EqualsIgnoreCase("ptak", "ptak2"));
  EXPECT_FALSE(platform::EqualsIgnoreCase("a[", "A{"));  // '[' and '{' are 32 apart but not letters
}

}  // namespace
