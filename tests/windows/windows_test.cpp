/*
 * Runs the platform file layer against a real Windows file system: UTF-8 and wide names, reads
 * with fault codes, atomic replacement, cleanup of stale temporaries, and the lookup of player and
 * portable folders. The fixture gives each test an empty scratch folder, which the tests mostly
 * fill through ReplaceFileAtomically. They then check content with Read and the folder's names
 * with Listing, so a leftover temporary shows up as an unexpected name. Direct Windows calls set
 * up what the standard library cannot express: share modes, a pipe, a process that has ended.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/os/files.h"
#include "platform/system_folders.h"
#include "tests/system/system.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder with diacritics in its name (as C:\Users\Hráč), gone afterwards; %APPDATA% is
// moved into it for the test's life so no test sees the real one.
class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           platform::PathFromUtf8("scrollin-Hráč-" + std::to_string(::GetCurrentProcessId()));
    // Windows reuses process ids, so a run that was killed may have left a folder of this very
    // name; Listing's exact comparisons need it empty.
    fs::remove_all(dir_);
    ASSERT_TRUE(fs::create_directories(dir_));
    // Roaming is only named here, not created; the player folder test relies on its absence.
    appData_.emplace("APPDATA", platform::Utf8(dir_ / L"Roaming"));
  }
  void TearDown() override {
    appData_.reset();
    std::error_code ec;
    // DeleteFile refuses a file marked read-only, so the attribute is cleared throughout before
    // the removal. If the folder was never made, the error code form yields an end iterator and
    // the loop does nothing.
    for (auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(dir_, ec);
  }

  static std::string Read(const fs::path& path) {
    // The limit is 1 MiB. The check below is an EXPECT because ASSERT macros need a function
    // returning void.
    platform::FileText read = platform::ReadRegularFile(path, 1 << 20);
    EXPECT_EQ(read.fault, platform::ReadFault::None) << platform::Utf8(path);
    return read.text;
  }
  // The names in the test's folder, to see that nothing was left behind or removed wrongly.
  std::set<std::string> Listing() const {
    // A set makes the comparison independent of enumeration order. Subfolders are listed by name
    // but not entered.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(platform::Utf8(entry.path().filename()));
    }
    return names;
  }

  fs::path dir_;
  std::optional<test_system::ScopedEnv> appData_;
};

TEST_F(WindowsTest, Utf8NamesRoundTripThroughWidePaths) {
  const std::string name = "Hráč žluťoučký.ini";
  const fs::path path = dir_ / platform::PathFromUtf8(name);
  // Compared with escaped wide text, since a round trip alone would also pass if both conversions
  // were wrong in matching ways.
  EXPECT_EQ(path.filename().wstring(), L"Hr\u00e1\u010d \u017elu\u0165ou\u010dk\u00fd.ini");
  EXPECT_EQ(platform::Utf8(path.filename()), name);

  std::FILE* file = platform::OpenFile(path, "w");
  ASSERT_NE(file, nullptr);
  // Written binary whatever the mode says: no \r before the \n.
  std::fputs(
      "a\nb\x1a"
      "c\n",
      file);
  std::fclose(file);
  // The literal is split after \x1a because a hex escape would swallow the following c as another
  // digit. Byte 0x1A ends a text-mode read in the Windows C runtime, so such a read would return
  // only "a\nb".
  EXPECT_EQ(Read(path),
            "a\nb\x1a"
            "c\n");
}

TEST_F(WindowsTest, ReadRegularFileTellsItsFaults) {
  EXPECT_EQ(platform::ReadRegularFile(dir_ / L"missing", 10).fault, platform::ReadFault::Missing);
  // Windows reports a missing parent with a different error code than a missing file; both must
  // come out as Missing.
  EXPECT_EQ(platform::ReadRegularFile(dir_ / L"no folder" / L"x", 10).fault,
            platform::ReadFault::Missing);
  EXPECT_EQ(platform::ReadRegularFile(dir_, 10).fault, platform::ReadFault::Folder);
  // Eleven bytes: one over a limit of 10, and exactly at a limit of 11, which is still accepted.
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir_ / L"big", "12345678901"));
  EXPECT_EQ(platform::ReadRegularFile(dir_ / L"big", 10).fault, platform::ReadFault::TooLarge);
  EXPECT_EQ(platform::ReadRegularFile(dir_ / L"big", 11).text, "12345678901");
  // A pipe where a file belongs: refused without waiting for a writer that never writes.
  const std::wstring pipe =
      L"\\\\.\\pipe\\scrollin-test-" + std::to_wstring(::GetCurrentProcessId());
  HANDLE server =
      ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform::ReadRegularFile(pipe, 10).fault, platform::ReadFault::NotRegular);
  ::CloseHandle(server);
}

TEST_F(WindowsTest, AtomicReplaceWritesNewAndExistingFilesAndLeavesNoTemporary) {
  const fs::path target = dir_ / platform::PathFromUtf8("uložená hra.ini");
  ASSERT_TRUE(platform::ReplaceFileAtomically(target, "first"));
  ASSERT_TRUE(platform::ReplaceFileAtomically(target, "second\n"));
  EXPECT_EQ(Read(target), "second\n");
  EXPECT_EQ(Listing(), std::set<std::string>{"uložená hra.ini"});
}

TEST_F(WindowsTest, AtomicReplaceRefusesWhatItMustNotReplace) {
  const fs::path readOnly = dir_ / L"read-only.ini";
  ASSERT_TRUE(platform::ReplaceFileAtomically(readOnly, "kept"));
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  fs::create_directory(dir_ / L"folder");
  struct Case {
    const char* what;
    fs::path path;
  };
  // The cases share one EXPECT line, so the label tells which of them failed.
  for (const Case& c : {Case{"read-only file", readOnly}, Case{"folder", dir_ / L"folder"},
                        Case{"missing folder", dir_ / L"none" / L"x.ini"}}) {
    EXPECT_FALSE(platform::ReplaceFileAtomically(c.path, "new")) << c.what;
  }
  EXPECT_EQ(Read(readOnly), "kept");
  // Also shows that the missing parent "none" was not created on the way.
  EXPECT_EQ(Listing(), (std::set<std::string>{"folder", "read-only.ini"}));
}

TEST_F(WindowsTest, AtomicReplaceAbandonedBeforeRenameKeepsTheOldContent) {
  const fs::path target = dir_ / L"save.ini";
  ASSERT_TRUE(platform::ReplaceFileAtomically(target, "old"));
  fs::path seen;
  EXPECT_FALSE(platform::ReplaceFileAtomically(target, "new", [&](const fs::path& temp) {
    seen = temp;
    return false;
  }));
  // The temporary must share the target's folder, as a rename is atomic only within one volume. An
  // empty path here would mean the callback never ran.
  EXPECT_EQ(seen.parent_path(), dir_);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"save.ini"});
}

// A scanner or indexer holding the target open without delete sharing makes the rename fail
// for a moment; the write waits for it instead of losing the save.
TEST_F(WindowsTest, AtomicReplaceWaitsForAShortLivedReader) {
  const fs::path target = dir_ / L"settings.ini";
  ASSERT_TRUE(platform::ReplaceFileAtomically(target, "old"));
  HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ::CloseHandle(held);
  });
  // Kept in a variable and checked after the join: leaving the test while the thread is still
  // joinable would terminate the program.
  const bool replaced = platform::ReplaceFileAtomically(target, "new");
  release.join();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Read(target), "new");
}

TEST_F(WindowsTest, AtomicReplaceGivesUpOnAFileHeldForLong) {
  const fs::path target = dir_ / L"settings.ini";
  ASSERT_TRUE(platform::ReplaceFileAtomically(target, "old"));
  HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // This same thread holds the handle until the call returns, so endless retrying would hang here.
  EXPECT_FALSE(platform::ReplaceFileAtomically(target, "new"));
  ::CloseHandle(held);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"settings.ini"});
}

TEST_F(WindowsTest, StaleTemporaryFilesAreFoundByTheirProcess) {
  // A process that has ended: its id is free until Windows reuses it.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION ended{};
  // CreateProcessW may write into its command line, so this has to be a writable array, not a
  // literal.
  wchar_t command[] = L"cmd.exe /c exit";
  ASSERT_TRUE(::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &ended));
  ::WaitForSingleObject(ended.hProcess, INFINITE);
  ::CloseHandle(ended.hThread);
  ::CloseHandle(ended.hProcess);
  // The id is used only after the handles are closed, because an open handle keeps the ended
  // process's id in use.
  const std::string dead = std::to_string(ended.dwProcessId);
  const std::string ours = std::to_string(::GetCurrentProcessId());
  for (const std::string& name : std::vector<std::string>{
           ".hra.ini.tmp" + dead + "-0", ".hra.ini.tmp" + ours + "-3", ".hra.ini.tmp" + dead,
           "hra.ini.tmp" + dead + "-0", ".hra.ini.tmpx-0", "hra.ini",
           // Another program's file of the same pattern, in a folder the player named.
           ".notes.txt.tmp" + dead + "-0"}) {
    std::ofstream(dir_ / platform::PathFromUtf8(name)) << "x";
  }
  // The predicate accepts "složka", so being a folder is all that spares this entry.
  fs::create_directory(dir_ / platform::PathFromUtf8(".složka.tmp" + dead + "-1"));
  platform::RemoveStaleTempFiles(
      dir_, [](std::string_view name) { return name == "hra.ini" || name == "složka"; });
  // Seven of the eight entries stay. With 1234 as the dead id, only ".hra.ini.tmp1234-0" goes: it
  // has the leading dot, an accepted name, an ended process and the dash with its number.
  EXPECT_EQ(Listing(),
            (std::set<std::string>{".hra.ini.tmp" + ours + "-3", ".hra.ini.tmp" + dead,
                                   ".hra.ini.tmpx-0", "hra.ini.tmp" + dead + "-0", "hra.ini",
                                   ".složka.tmp" + dead + "-1", ".notes.txt.tmp" + dead + "-0"}));
}

TEST_F(WindowsTest, PlayerFilesLiveInOneFolderUnderAppData) {
  const fs::path expected = dir_ / L"Roaming" / L"scrollin";
  EXPECT_EQ(platform::ConfigFolder("scrollin"), expected);
  EXPECT_EQ(platform::PlayerFolder("scrollin"), expected);
  // Found, not made: the game makes it when it first writes there.
  EXPECT_FALSE(fs::exists(expected));

  test_system::SetEnv("APPDATA", "relative");
  EXPECT_EQ(platform::ConfigFolder("scrollin"), std::nullopt);
}

TEST_F(WindowsTest, PortableOnlyBesideTheMarker) {
  fs::create_directory(dir_ / L"files");
  // The argument is the data folder, while the marker is looked for next to it, in the parent. Its
  // presence is enough; the file is empty.
  EXPECT_FALSE(platform::PortableAllowed(dir_ / L"files"));
  std::ofstream(dir_ / L"portable.txt") << "";
  EXPECT_TRUE(platform::PortableAllowed(dir_ / L"files"));
}

}  // namespace
