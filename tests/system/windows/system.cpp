/*
 * Gives tests a Windows way to read and change the environment, capture a command's output and run
 * child processes. Text crosses the interface as UTF-8 and is widened just before each system
 * call. A Child is built from a quoted command line and an edited copy of this process's
 * environment; Kill asks for its end, and WaitFor collects the exit code and frees the handle,
 * which the destructor relies on by calling them in that order.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/os/files.h"
#include "tests/system/system.h"

namespace test_system {

namespace {

std::wstring Wide(const std::string& text) { return platform::PathFromUtf8(text).wstring(); }

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument must be quoted too, or it would vanish from the command line and shift those
  // after it.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring out = L"\"";
  // Backslashes are held back until the next character shows whether they need doubling. For a\"b
  // the count is 1 at the quote, so 2 * 1 + 1 = 3 backslashes precede it.
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled so the closing quote is not read as escaped.
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

}  // namespace

std::optional<std::string> GetEnv(const std::string& name) {
  const wchar_t* value = ::_wgetenv(Wide(name).c_str());
  return value != nullptr ? std::optional<std::string>(platform::Utf8(value)) : std::nullopt;
}

// Both the C library's copy (getenv) and the system's (GetEnvironmentVariable, which SDL and
// child processes read) are changed.
void SetEnv(const std::string& name, const std::string& value) {
  // The C library treats an empty value as removal, so removing the variable from both copies
  // keeps them in agreement.
  if (value.empty()) {
    UnsetEnv(name);
    return;
  }
  ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
  ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnv(const std::string& name) {
  ::_wputenv_s(Wide(name).c_str(), L"");
  ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

// The system's temporary folder lookup tries this variable first.
const char* TempFolderVariable() { return "TMP"; }

int64_t ProcessId() { return ::GetCurrentProcessId(); }

int64_t EndedProcessId() {
  Child ended({"cmd.exe", "/c", "exit"}, {}, {});
  // A timeout yields no value, which also compares unequal to 0 and so throws.
  if (!ended.Started() || ended.WaitFor(std::chrono::seconds(30)) != 0) {
    throw std::runtime_error("cannot start a process");
  }
  return ended.Id();
}

std::filesystem::path NullDevice() { return "NUL"; }

bool HasNamedPipes() { return false; }

bool MakeNamedPipe(const std::filesystem::path&) { return false; }

std::string CommandOutput(const std::string& command) {
  std::string out;
  // A command that cannot be started gives an empty string, just like one that prints nothing.
  if (FILE* p = ::_wpopen(Wide(command).c_str(), L"rb")) {
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
      out.append(buffer, n);
    }
    ::_pclose(p);
  }
  return out;
}

// Owns the process handle: whoever deletes this closes the handle first.
struct Child::Running {
  HANDLE process;
};

Child::Child(const std::vector<std::string>& args, const std::vector<std::string>& drop,
             const std::vector<std::string>& add, const std::filesystem::path& errorFile) {
  std::wstring commandLine;
  for (const std::string& arg : args) {
    commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(arg));
  }
  // The environment block: NAME=value entries, each ended by a null, the whole by another.
  std::wstring block;
  if (wchar_t* strings = ::GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring text = entry;
      bool dropped = false;
      for (const std::string& name : drop) {
        // The equals sign keeps a longer name from matching: dropping PATH leaves PATHEXT alone.
        // Case is ignored, as Windows does for variable names.
        const std::wstring prefix = Wide(name) + L"=";
        dropped = dropped || _wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
      }
      if (!dropped) {
        block += text + L'\0';
      }
    }
    ::FreeEnvironmentStringsW(strings);
  }
  for (const std::string& entry : add) {
    block += Wide(entry) + L'\0';
  }
  block += L'\0';

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE error = INVALID_HANDLE_VALUE;
  if (!errorFile.empty()) {
    // TRUE makes the handle inheritable, without which the child could not write to it.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    error = ::CreateFileW(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = error;
  }
  PROCESS_INFORMATION started{};
  // CreateProcessW may modify the command line, so it gets a writable buffer.
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, error != INVALID_HANDLE_VALUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr,
                       &startup, &started)) {
    ::CloseHandle(started.hThread);
    running_ = new Running{started.hProcess};
    id_ = started.dwProcessId;
  }
  if (error != INVALID_HANDLE_VALUE) {
    ::CloseHandle(error);
  }
}

Child::~Child() {
  Kill();
  WaitFor(std::chrono::seconds(2));
  // Still set only if the wait timed out; otherwise WaitFor has already released it.
  if (running_ != nullptr) {
    ::CloseHandle(running_->process);
    delete running_;
  }
}

// The first wait that sees the process end stores its code, so later calls return that at once. A
// timeout leaves running_ in place for another try.
std::optional<int> Child::WaitFor(std::chrono::milliseconds limit) {
  if (running_ != nullptr &&
      ::WaitForSingleObject(running_->process, static_cast<DWORD>(limit.count())) ==
          WAIT_OBJECT_0) {
    DWORD code = 0;
    ::GetExitCodeProcess(running_->process, &code);
    status_ = static_cast<int>(code);
    ::CloseHandle(running_->process);
    delete running_;
    running_ = nullptr;
  }
  return status_;
}

void Child::End() { Kill(); }

// Termination is only requested here, with exit code 1; the handle stays open so that WaitFor can
// confirm the end.
void Child::Kill() {
  if (running_ != nullptr) {
    ::TerminateProcess(running_->process, 1);
  }
}

}  // namespace test_system
