#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the tests need of the system where POSIX and Windows differ: a fresh temporary folder, the
// environment, other processes, and what the file system can hold. Names and values are UTF-8;
// paths are the system's own (wide on Windows).
namespace test_system {

// A fresh empty folder under the system's temporary folder, its name starting with `prefix`.
// Throws when none can be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);

// The process environment. Windows' C library knows no empty variable: there an empty value
// unsets it, which every reader in the game takes as the same.
std::optional<std::string> GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);
// Sets it only when it is unset: a value the test run gives wins.
void SetEnvUnlessSet(const std::string& name, const std::string& value);

// The variable std::filesystem::temp_directory_path reads first (TMPDIR, TMP on Windows).
const char* TempFolderVariable();

// A variable set for the object's life, then put back as it was (unset when it was unset).
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// This process's id, and the id of a process that has ended (free until the system hands it out
// again), as the game writes them into its temporary files' names.
int64_t ProcessId();
int64_t EndedProcessId();

// A device where a file belongs: reading it must not be taken for reading a file.
std::filesystem::path NullDevice();

// Named pipes (FIFOs) in the file system; Windows keeps its pipes apart from files.
bool HasNamedPipes();
// Makes one at `path`; false when that failed (always where HasNamedPipes is false).
bool MakeNamedPipe(const std::filesystem::path& path);

// What the file system at `folder` can do, found by trying it there.
// Symbolic links can be made (Windows allows them only to some users).
bool MakesSymlinks(const std::filesystem::path& folder);
// Permission bits are kept as set: a folder made for its owner alone reads back as rwx------.
bool KeepsPermissionBits(const std::filesystem::path& folder);
// Names differing only in letter case name the same file (Windows, and macOS by default).
bool IgnoresLetterCase(const std::filesystem::path& folder);
// Permission bits stop this process: no file is made in a folder without write permission.
// False for root, and on Windows, whose read-only attribute does not protect a folder.
bool PermissionsBindUs(const std::filesystem::path& folder);

// Standard output of a shell command line, empty when it could not run.
std::string CommandOutput(const std::string& command);

// A program started beside the test, found on the PATH.
class Child {
 public:
  // Starts args[0] with args, in this environment less the variables named in `drop`, plus `add`
  // ("NAME=value"); its standard error goes to `errorFile` when one is named. Check Started().
  Child(const std::vector<std::string>& args, const std::vector<std::string>& drop,
        const std::vector<std::string>& add, const std::filesystem::path& errorFile = {});
  Child() = default;
  // One still running is killed.
  ~Child();
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;

  bool Started() const;
  // The system's id of the process.
  int64_t Id() const { return id_; }
  // Its exit status once it has ended (128 + the signal for a killed POSIX process); nullopt
  // when it runs on past `limit`.
  std::optional<int> WaitFor(std::chrono::milliseconds limit);
  // Asks it to end (SIGTERM, which SDL turns into a close command); Windows has no such request
  // for a program it did not give a window, and ends it at once.
  void End();
  // Ends it at once (SIGKILL). Neither waits for it.
  void Kill();

 private:
  struct Running;
  Running* running_ = nullptr;
  int64_t id_ = 0;
  std::optional<int> status_;
};

}  // namespace test_system
