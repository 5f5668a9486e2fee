/*
 * Tests ReplaceFileAtomically and RemoveStaleTempFiles on real files in a fresh temporary folder
 * for each test. A replacement writes the new text to a temporary file beside the old one, passes
 * its path to an optional hook, and renames it into place if the hook agrees. The tests therefore
 * check the returned bool, the text on disk and the folder's listing, where a leftover temporary
 * file would show. Cases that need pipes, symbolic links or binding permission bits first ask
 * whether the system has them.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "tests/level/temp_dir.h"
#include "tests/system/system.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public level_test::InTempDir {};

// The mode 0640 is chosen because a new file usually gets 0644 (umask 022). A replacement that
// merely renamed a newly made file into place would then fail the comparison, so the old file's
// mode has to be carried over.
TEST_F(ReplaceFileTest, WriteKeepsTheFilesMode) {
  if (!KeepsPermissionBits()) {
    GTEST_SKIP() << "no permission bits here to keep (Windows has a read-only attribute alone)";
  }
  WriteText(At("files/a.ini"), "[Rekord]\nDarky=5\n");
  fs::permissions(At("files/a.ini"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFileAtomically(At("files/a.ini"), "[Rekord]\nDarky=6\n"));
  EXPECT_EQ(fs::status(At("files/a.ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Each case prepares a situation in which the write must fail and leave everything as it was.
struct FailureCase {
  // What a case needs from the system before its prepare step means anything; where it is lacking,
  // that case alone is passed over.
  enum class Needs { Nothing, NamedPipes, BindingPermissions };
  const char* name;
  Needs needs;
  std::function<void()> prepare;
};

TEST_F(ReplaceFileTest, FailedWriteLeavesEverythingAsItWas) {
  const std::string before = "[Rekord]\nDarky=5\n";
  const FailureCase cases[] = {
      {"read-only file", FailureCase::Needs::Nothing,
       [&] {
         WriteText(At("files/a.ini"), before);
         // On POSIX a rename asks for write permission on the folder, not on the file it replaces.
         // The read-only file is therefore refused only if its own mode is looked at.
         fs::permissions(At("files/a.ini"), fs::perms::owner_read | fs::perms::group_read);
       }},
      {"the path is a folder", FailureCase::Needs::Nothing,
       [this] { fs::create_directories(At("files/a.ini")); }},
      {"the path is a named pipe", FailureCase::Needs::NamedPipes,
       [this] {
         fs::create_directories(At("files"));
         ASSERT_TRUE(test_system::MakeNamedPipe(At("files/a.ini")));
       }},
      {"no folder files", FailureCase::Needs::Nothing, [] {}},
      {"files is a regular file", FailureCase::Needs::Nothing,
       [this] { WriteText(At("files"), "not a folder"); }},
      {"read-only folder", FailureCase::Needs::BindingPermissions,
       [this] {
         fs::create_directories(At("files"));
         // Read and execute without write: the folder can still be listed and its entries looked
         // up, but no temporary file can be made in it.
         fs::permissions(At("files"), fs::perms::owner_read | fs::perms::owner_exec);
       }},
  };
  const bool pipes = test_system::HasNamedPipes();
  const bool permissions = PermissionsBindUs();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs == FailureCase::Needs::NamedPipes && !pipes) {
      // A note and continue, since GTEST_SKIP would leave the whole test and drop the remaining
      // cases with it.
      std::cout << "[   NOTE   ] case \"" << c.name << "\": no named pipes among the files here\n";
      continue;
    }
    if (c.needs == FailureCase::Needs::BindingPermissions && !permissions) {
      std::cout << "[   NOTE   ] case \"" << c.name
                << "\": permission bits do not stop this process (root, or Windows)\n";
      continue;
    }
    // Each case starts without "files". RemoveAll first gives back the permission bits an earlier
    // case took away, which would otherwise stop the deletion.
    RemoveAll(At("files"));
    c.prepare();
    // The working directory is watched too: a temporary file made from a bare file name, without
    // the target's folder, would land there.
    const std::string listing = Listing(".");
    // In two cases "files" is missing or a regular file, and Listing would throw on it, so the
    // listing is then left empty.
    const std::string folderListing = fs::is_directory(At("files")) ? Listing(At("files")) : "";
    // True for the read-only file alone. The folder and the pipe at this path are not regular
    // files, and reading a pipe without a writer would block.
    const bool hadFile = fs::is_regular_file(At("files/a.ini"));

    EXPECT_FALSE(ReplaceFileAtomically(At("files/a.ini"), "[Rekord]\nDarky=12\n"));

    EXPECT_EQ(Listing("."), listing);
    if (fs::is_directory(At("files"))) {
      fs::permissions(At("files"), fs::perms::owner_all, fs::perm_options::add);
      EXPECT_EQ(Listing(At("files")), folderListing);
    }
    if (hadFile) {
      fs::permissions(At("files/a.ini"), fs::perms::owner_read, fs::perm_options::add);
      EXPECT_EQ(ReadText(At("files/a.ini")), before);
    }
  }
}

TEST_F(ReplaceFileTest, WriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
  const std::string before = "[X]\nx0=100\n[Rekord]\nDarky=5\n";
  const std::string after = "[X]\nx0=100\n[Rekord]\nDarky=12\n";
  WriteText(At("files/souradnice1.ini"), before);

  // The checks inside the hook count for nothing if it is never called, so this flag is asserted
  // afterwards.
  bool hookRan = false;
  const bool written =
      ReplaceFileAtomically(At("files/souradnice1.ini"), after, [&](const fs::path& temp) {
        hookRan = true;
        // The moment of the rename: the new text is complete beside the untouched old file.
        EXPECT_EQ(temp.parent_path(), fs::path(At("files")));
        EXPECT_EQ(ReadText(temp), after);
        EXPECT_EQ(ReadText(At("files/souradnice1.ini")), before);
        return false;  // killed here
      });

  ASSERT_TRUE(hookRan);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadText(At("files/souradnice1.ini")), before);
  // Refusing in the hook also removes the temporary file: the old name is the only one left.
  EXPECT_EQ(Listing(At("files")), "souradnice1.ini");

  // The same replacement with a hook that agrees goes through, so the abandoned attempt leaves
  // nothing that blocks the next one.
  ASSERT_TRUE(ReplaceFileAtomically(At("files/souradnice1.ini"), after,
                                    [](const fs::path&) { return true; }));
  EXPECT_EQ(ReadText(At("files/souradnice1.ini")), after);
  EXPECT_EQ(Listing(At("files")), "souradnice1.ini");
}

// Renaming onto a symbolic link replaces the link, not the file it names. The links must therefore
// be followed to their end first, and the temporary file renamed over that last name.
TEST_F(ReplaceFileTest, WriteThroughASymlinkReplacesTheFileItNames) {
  if (!test_system::MakesSymlinks(dir_)) {
    GTEST_SKIP() << "this user may not make symbolic links here";
  }
  fs::create_directories(At("files"));
  fs::create_directories(At("saves"));
  WriteText(At("saves/real.ini"), "[Other]\nkeep=1\n");
  // A relative target is resolved from the link's own folder, so this means saves/real.ini
  // whatever the working directory is.
  fs::create_symlink("../saves/real.ini", At("files/link.ini"));
  fs::create_symlink("link.ini", At("files/tirulena.ini"));  // a chain of two

  ASSERT_TRUE(ReplaceFileAtomically(At("files/tirulena.ini"), "[Souradnice]\nHasla=3\n"));
  EXPECT_TRUE(fs::is_symlink(At("files/tirulena.ini")));
  EXPECT_TRUE(fs::is_symlink(At("files/link.ini")));
  EXPECT_EQ(ReadText(At("saves/real.ini")), "[Souradnice]\nHasla=3\n");
  EXPECT_EQ(Listing(At("files")), "link.ini tirulena.ini");
  EXPECT_EQ(Listing(At("saves")), "real.ini");

  // A link to a file not there yet creates it; a loop of links is refused.
  fs::create_symlink("../saves/new.ini", At("files/new.ini"));
  ASSERT_TRUE(ReplaceFileAtomically(At("files/new.ini"), "[Rekord]\nDarky=5\n"));
  EXPECT_TRUE(fs::is_symlink(At("files/new.ini")));
  EXPECT_EQ(ReadText(At("saves/new.ini")), "[Rekord]\nDarky=5\n");
  // This link names itself, so following it never reaches a file.
  fs::create_symlink("loop.ini", At("files/loop.ini"));
  EXPECT_FALSE(ReplaceFileAtomically(At("files/loop.ini"), "[Rekord]\nDarky=5\n"));
}

TEST_F(ReplaceFileTest, StartUpRemovesOnlyOurOwnStaleTempFiles) {
  // A process that has ended: its temporary files are stale.
  const auto ended = test_system::EndedProcessId();
  // A temporary file's name is a dot, the target's name, ".tmp", the writer's process number, a
  // dash and a further number: for process 123, ".tirulena.ini.tmp123-0".
  const std::string dead = std::to_string(ended);
  const std::string alive = std::to_string(test_system::ProcessId());

  // The name fits the pattern and the folder is empty, so a plain remove would succeed on it; only
  // a check of the entry's type keeps it.
  fs::create_directories(At("files/.tirulena.ini.tmp" + dead + "-1"));  // a folder, not ours
  const char* const stale[] = {".tirulena.ini.tmp", ".souradnice0.ini.tmp"};
  for (const char* name : stale) {
    WriteText(At("files/" + std::string(name) + dead + "-0"), "half a save");
  }
  // Each name misses the rule in one way: a live process, no leading dot, no dash, no digits after
  // the dash, a dash before the process number, a letter at the end, or no target name at all.
  const std::string kept[] = {
      ".tirulena.ini.tmp" + alive + "-0",  // a write still going on
      "tirulena.ini.tmp" + dead + "-0",
      ".tirulena.ini.tmp" + dead,
      ".tirulena.ini.tmp" + dead + "-",
      ".tirulena.ini.tmp-" + dead,
      ".tirulena.ini.tmp" + dead + "-0x",
      ".tmp" + dead + "-0",
      "tirulena.ini",
      ".notes.txt.tmp" + dead + "-1",  // the same pattern, but not one of the game's files
      ".tirulena.ini.bak.tmp" + dead + "-1",
      // Beyond 32 bits: no process has that number, and wrapped it would name the ended one.
      ".tirulena.ini.tmp" + std::to_string((uint64_t{1} << 32) + static_cast<uint64_t>(ended)) +
          "-0",
  };
  for (const std::string& name : kept) {
    WriteText(At("files/" + name), "someone else's");
  }
  // A link of the pattern is no file of ours either, where links can be made.
  const bool links = test_system::MakesSymlinks(dir_);
  if (links) {
    // The link points to a regular file that exists, so a type check that follows links would take
    // it for a stale file.
    fs::create_symlink("tirulena.ini", At("files/.souradnice1.ini.tmp" + dead + "-0"));
  }
  WriteText(At("other/.tirulena.ini.tmp" + dead + "-0"), "not in a folder we write");
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert(".tirulena.ini.tmp" + dead + "-1");
  if (links) {
    expected.insert(".souradnice1.ini.tmp" + dead + "-0");
  }

  // std::less<> lets contains look up a string_view without building a string.
  const std::set<std::string, std::less<>> ours = {"tirulena.ini", "souradnice0.ini",
                                                   "souradnice1.ini"};
  // The callback gets the target's name taken out of the temporary one: "tirulena.ini" is
  // accepted, "tirulena.ini.bak" and "notes.txt" are not.
  RemoveStaleTempFiles(At("files"), [&ours](std::string_view name) { return ours.contains(name); });

  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(At("files"))) {
    left.insert(entry.path().filename().string());
  }
  // Comparing whole sets catches both a stale file left behind and a kept one removed.
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(fs::exists(At("other/.tirulena.ini.tmp" + dead + "-0")));
}

}  // namespace
}  // namespace platform
