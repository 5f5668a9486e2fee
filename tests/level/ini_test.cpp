/*
 * Checks reading and writing of ini text, first in memory through IniFile, then on files in a
 * temporary folder through ReadString, ReadInteger, WriteString and WriteStrings. A write reads
 * the file, changes the named keys and replaces the whole file through the shared
 * AtomicFileWriter, so many tests compare complete file texts and not just the key. Two rules run
 * through them: other keys must keep their values, and a write that could not be read back is
 * refused with the file left as it was.
 */
#include "level/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/level/temp_dir.h"
#include "tests/system/system.h"

namespace level {
namespace {

namespace fs = std::filesystem;
using level_test::InTempDir;

// The projections take unsigned char because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold. Names of different length compare unequal.
bool SameNameForTest(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, {}, [](unsigned char c) { return std::tolower(c); },
      [](unsigned char c) { return std::tolower(c); });
}

TEST(IniReadTest, MatchesNamesWithoutCaseAndTakesTheFirstMatch) {
  const IniFile file = IniFile::Parse(
      "; a comment line\n"
      "orphan=before any section\n"
      "[x]\n"
      "X3 = 30\n"
      "x3=second of the same key\n"
      "Extra=keep\n"
      "[Rekord]\r\n"
      "Darky=5\r\n"
      "[X]\n"
      "x4=in a later section of the same name\n"
      "[ y ]\n"
      "  Y0  =   300   \n"
      "noequals\n"
      "last=no line break");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // An empty expectation means not found: x4 stands in a second [X] section, orphan before the
  // first header, and noequals has no equals sign. Blanks around names and values are trimmed, so
  // [ y ] answers to Y and Y0 reads 300.
  const Case cases[] = {
      {"X", "x3", "30"},        {"x", "X3", "30"},  {"X", "EXTRA", "keep"},
      {"REKORD", "darky", "5"}, {"Y", "y0", "300"}, {"y", "last", "no line break"},
      {"X", "x4", ""},          {"Z", "x3", ""},    {"X", "orphan", ""},
      {"Y", "noequals", ""},    {"X", "", ""},      {"", "orphan", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file.Read(c.section, c.key), c.expected) << "[" << c.section << "] " << c.key;
    // Reading the whole section must agree with reading the one key.
    const auto keys = file.ReadSection(c.section);
    // ReadSection returns its keys in lower case, so the key is lowered before the lookup: X3 is
    // found as x3.
    std::string lower = c.key;
    std::ranges::transform(lower, lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const auto found = keys.find(lower);
    EXPECT_EQ(found == keys.end() ? "" : found->second, c.expected)
        << "whole section [" << c.section << "] " << c.key;
  }
}

TEST(IniReadTest, CutsLongValues) {
  const IniFile file = IniFile::Parse("[S]\nk=" + std::string(3000, '7') + "\n");
  EXPECT_EQ(file.Read("S", "k"), std::string(kMaxValueLength, '7'));
}

// Every key of the file, read before and after a write of another key, must read the same,
// whatever ends the file's lines.
TEST(IniWriteTest, LeavesEveryOtherKeyReadingAsBeforeWhateverTheLineEndings) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"lone CR at the end", "[X]\nx249=90\nx250=100\r"},
      {"lone CR at the end of a CR LF file", "[X]\r\nx249=90\r\nx250=100\r"},
      {"two CRs at the end", "[X]\nx249=90\nx250=100\r\r"},
      {"CR LF", "[X]\r\nx249=90\r\nx250=100\r\n"},
      {"LF", "[X]\nx249=90\nx250=100\n"},
      {"nothing at the end", "[X]\nx249=90\nx250=100"},
      {"a section header last, lone CR", "[X]\nx249=90\nx250=100\n[Rekord]\r"},
      {"CR inside a line", "[X]\nx249=9\r0\nx250=100\r"},
  };
  const std::pair<const char*, const char*> keys[] = {
      {"X", "x249"}, {"X", "x250"}, {"Rekord", "Darky"}};
  // The first write adds a section or fills the one that is there, the second adds a key to [X].
  // Both put new text close to the file's end, where it must not run into a last line that is
  // closed by a lone CR or by nothing.
  const std::pair<const char*, const char*> writes[] = {{"Rekord", "Darky"}, {"X", "x251"}};
  for (const Case& c : cases) {
    for (const auto& [section, key] : writes) {
      SCOPED_TRACE(std::string(c.name) + ", writing [" + section + "] " + key);
      IniFile file = IniFile::Parse(c.text);
      std::vector<std::string> before;
      for (const auto& [s, k] : keys) {
        before.push_back(file.Read(s, k));
      }
      ASSERT_TRUE(file.Write(section, key, "12"));
      EXPECT_EQ(file.Read(section, key), "12");
      // Parsing the produced text again checks what would be stored, not what the object remembers
      // from before the write.
      const IniFile reread = IniFile::Parse(file.Text());
      for (size_t i = 0; i < std::size(keys); ++i) {
        if (!SameNameForTest(keys[i].first, section) || !SameNameForTest(keys[i].second, key)) {
          EXPECT_EQ(reread.Read(keys[i].first, keys[i].second), before[i])
              << "[" << keys[i].first << "] " << keys[i].second << " in\n"
              << file.Text();
        }
      }
    }
  }
  // A lone CR at the very end ends the line as CR LF does.
  EXPECT_EQ(IniFile::Parse("[X]\nx250=100\r").Read("X", "x250"), "100");
}

// The mark is three bytes in front of the first header; without skipping it, [Souradnice] would
// not be seen as a section. Further on in the text the same bytes belong to the key's name, so k
// is not found.
TEST(IniReadTest, SkipsAByteOrderMarkAndKeepsIt) {
  IniFile file = IniFile::Parse("\xEF\xBB\xBF[Souradnice]\r\nHasla=3\r\n");
  EXPECT_EQ(file.Read("Souradnice", "Hasla"), "3");
  ASSERT_TRUE(file.Write("Souradnice", "Pts", "950"));
  EXPECT_EQ(file.Text(), "\xEF\xBB\xBF[Souradnice]\r\nHasla=3\r\nPts=950\r\n");
  // Only at the start of the file.
  EXPECT_EQ(IniFile::Parse("[S]\n\xEF\xBB\xBFk=1\n").Read("S", "k"), "");
}

class IniFileTest : public InTempDir {
 protected:
  platform::AtomicFileWriter files;
};

// What the file's reading refuses, its writing refuses too: a write must not replace what it could
// not read. (What the replacement itself refuses is tested with it.)
TEST_F(IniFileTest, WriteRefusesAFileItCannotRead) {
  const bool pipes = test_system::HasNamedPipes();
  const bool permissions = PermissionsBindUs();
  if (!pipes && !permissions) {
    GTEST_SKIP() << "no named pipes among the files, and no permission bit stops this process";
  }
  const std::string before = "[Rekord]\nDarky=5\n";
  fs::create_directories(At("files"));
  if (pipes) {
    ASSERT_TRUE(test_system::MakeNamedPipe(At("files/pipe.ini")));
    // Opening a pipe for reading would wait for a writer, so it has to be refused without that
    // wait; is_fifo then shows that it was not replaced by a regular file.
    EXPECT_FALSE(WriteString(files, At("files/pipe.ini"), "Rekord", "Darky", "12"));
    EXPECT_TRUE(fs::is_fifo(At("files/pipe.ini")));
  }
  if (!permissions) {
    std::cout << "[   NOTE   ] the unreadable file needs a user other than root\n";
    return;
  }
  WriteText(At("files/a.ini"), before);
  // This sets the whole permission set, leaving a file that may be written but not read, so the
  // write has to fail at the reading step. The read bit comes back afterwards so the test can look
  // at the contents.
  fs::permissions(At("files/a.ini"), fs::perms::owner_write);
  EXPECT_FALSE(WriteString(files, At("files/a.ini"), "Rekord", "Darky", "12"));
  fs::permissions(At("files/a.ini"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(ReadText(At("files/a.ini")), before);
  EXPECT_EQ(Listing(At("files")), pipes ? "a.ini pipe.ini" : "a.ini");
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsEmpty) {
  EXPECT_EQ(ReadString(At("files/none.ini"), "X", "x0"), "");
  EXPECT_EQ(ReadInteger(At("files/none.ini"), "Souradnice", "Strelnice", 7), 7);
  fs::create_directories(At("files/folder.ini"));
  EXPECT_EQ(ReadString(At("files/folder.ini"), "X", "x0"), "");
  EXPECT_FALSE(IniFile::Load(At("files/folder.ini")).has_value());
}

TEST_F(IniFileTest, ReadIntegerFallsBackOnlyWhenTheValueDoesNotConvert) {
  WriteText(At("files/a.ini"), "[S]\ngood=$10\nbad=10px\nempty=\n");
  // A dollar sign marks hexadecimal, so $10 is 16. An empty value counts as one that does not
  // convert, like a missing key.
  EXPECT_EQ(ReadInteger(At("files/a.ini"), "s", "GOOD", 99), 16);
  EXPECT_EQ(ReadInteger(At("files/a.ini"), "S", "bad", 99), 99);
  EXPECT_EQ(ReadInteger(At("files/a.ini"), "S", "empty", 99), 99);
  EXPECT_EQ(ReadInteger(At("files/a.ini"), "S", "missing", 99), 99);
}

// Golden writes: the whole text after one WriteString(section "Rekord", key "Darky", "12").
struct WriteCase {
  const char* name;
  const char* before;  // nullptr: no file yet
  const char* after;
};

TEST_F(IniFileTest, WriteChangesOnlyItsKey) {
  // Replacing a value rewrites the line as key=value: DARKY = 3 becomes DARKY=12, without the
  // blanks. A new key goes behind the section's last key and not at the section's end, which keeps
  // the blank line in front of [X] where it is.
  const WriteCase cases[] = {
      {"replaces the value, keeps the key's spelling and every other line",
       "; layout 3\r\n[X]\r\nx0=100\r\n[Rekord]\r\nDARKY = 3\r\nnote=hi\r\n[Y]\ny0=300\n",
       "; layout 3\r\n[X]\r\nx0=100\r\n[Rekord]\r\nDARKY=12\r\nnote=hi\r\n[Y]\ny0=300\n"},
      {"adds the key after the section's last key", "[rekord]\nold=1\n\n[X]\nx0=100\n",
       "[rekord]\nold=1\nDarky=12\n\n[X]\nx0=100\n"},
      {"adds the key right after the header of an empty section",
       "[Rekord]\n; nothing yet\n[X]\nx0=1\n", "[Rekord]\nDarky=12\n; nothing yet\n[X]\nx0=1\n"},
      {"adds the section at the end, ending the last line first", "[X]\nx0=100",
       "[X]\nx0=100\n[Rekord]\nDarky=12\n"},
      {"new lines take the file's line ending", "[X]\r\nx0=100\r\n",
       "[X]\r\nx0=100\r\n[Rekord]\r\nDarky=12\r\n"},
      {"only the first section of that name changes", "[Rekord]\nDarky=1\n[REKORD]\nDarky=2\n",
       "[Rekord]\nDarky=12\n[REKORD]\nDarky=2\n"},
      {"an empty file gets the section", "", "[Rekord]\nDarky=12\n"},
      {"a missing file is created with the one section", nullptr, "[Rekord]\nDarky=12\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder lets the nullptr row find no file, and lets the listing show
    // that the write left nothing beside the ini file.
    fs::remove_all(At("files"));
    fs::create_directories(At("files"));
    if (c.before != nullptr) {
      WriteText(At("files/souradnice3.ini"), c.before);
    }
    ASSERT_TRUE(WriteString(files, At("files/souradnice3.ini"), "Rekord", "Darky", "12"));
    EXPECT_EQ(ReadText(At("files/souradnice3.ini")), c.after);
    EXPECT_EQ(ReadString(At("files/souradnice3.ini"), "rekord", "darky"), "12");
    EXPECT_EQ(Listing(At("files")), "souradnice3.ini");
  }
}

TEST_F(IniFileTest, WriteRefusesNamesAndValuesThatWouldNotReadBack) {
  const std::string before = "[Rekord]\nDarky=5\n";
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // These would change the meaning of the text: a line break starts a new line, ] closes the
  // header early, = ends the key, a leading ; or [ makes a comment or a header, and outer blanks
  // are trimmed on reading.
  const Case cases[] = {
      {"Re\nkord", "Darky", "1"},      {"Rek]ord", "Darky", "1"}, {"", "Darky", "1"},
      {" Rekord", "Darky", "1"},       {"Rekord", "Dar=ky", "1"}, {"Rekord", "", "1"},
      {"Rekord", "Darky ", "1"},       {"Rekord", "[Darky", "1"}, {"Rekord", ";Darky", "1"},
      {"Rekord", "Darky", "1\r\n[X]"}, {"Rekord", "Darky", " 1"},
  };
  WriteText(At("files/a.ini"), before);
  for (const Case& c : cases) {
    EXPECT_FALSE(WriteString(files, At("files/a.ini"), c.section, c.key, c.value))
        << "[" << c.section << "] " << c.key << "=" << c.value;
  }
  EXPECT_EQ(ReadText(At("files/a.ini")), before);
}

TEST_F(IniFileTest, FilesAboveTheSizeLimitAreRefusedBeforeTheyAreRead) {
  fs::create_directories(At("files"));
  WriteText(At("files/tirulena.ini"), "[Souradnice]\nHasla=3\n");
  // resize_file pads with zero bytes, which puts the size one byte above the limit without writing
  // the contents out.
  fs::resize_file(At("files/tirulena.ini"), kMaxIniFileBytes + 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(IniFile::Load(At("files/tirulena.ini")).has_value());
  EXPECT_FALSE(WriteString(files, At("files/tirulena.ini"), "Souradnice", "Hasla", "4"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("files/tirulena.ini: larger than"), std::string::npos) << said;
  EXPECT_EQ(fs::file_size(At("files/tirulena.ini")), kMaxIniFileBytes + 1);

  fs::resize_file(At("files/tirulena.ini"), kMaxIniFileBytes);
  EXPECT_EQ(ReadString(At("files/tirulena.ini"), "Souradnice", "Hasla"), "3");
  // Nor is a file written that would then be refused.
  EXPECT_FALSE(WriteString(files, At("files/tirulena.ini"), "Souradnice", "Pts", "950"));
  EXPECT_EQ(fs::file_size(At("files/tirulena.ini")), kMaxIniFileBytes);
  // Adding Pts would make the file longer than the limit, while replacing 3 by 4 keeps its length
  // and goes through.
  EXPECT_TRUE(WriteString(files, At("files/tirulena.ini"), "Souradnice", "Hasla", "4"));
}

TEST_F(IniFileTest, WriteStringsSetsSeveralKeysInOrder) {
  WriteText(At("files/tirulena.ini"), "[Other]\nkeep=1\n[Souradnice]\nPts=1\n");
  // Hasla is new and goes behind Pts, Pts is changed where it stands, and Hlt follows behind
  // Hasla.
  ASSERT_TRUE(WriteStrings(files, At("files/tirulena.ini"), "Souradnice",
                           {{"Hasla", "3"}, {"Pts", "950"}, {"Hlt", "60"}}));
  EXPECT_EQ(ReadText(At("files/tirulena.ini")),
            "[Other]\nkeep=1\n[Souradnice]\nPts=950\nHasla=3\nHlt=60\n");
}

}  // namespace
}  // namespace level
