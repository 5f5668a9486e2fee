/*
 * Answers the test helpers on POSIX with direct system calls: environment, process ids, pipes,
 * shell output and child processes. A Child owns a heap-allocated Running from a successful spawn
 * until WaitFor reaps the process, frees it and stores the exit status. End and Kill send a signal
 * and return at once, so WaitFor has to follow before the process is reaped, as in the destructor.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/system/system.h"

extern char** environ;

namespace test_system {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = ::getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

const char* TempFolderVariable() { return "TMPDIR"; }

int64_t ProcessId() { return ::getpid(); }

int64_t EndedProcessId() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stdio buffers copied from the test process, which would
  // otherwise run and be flushed twice.
  if (child == 0) {
    ::_exit(0);
  }
  // Until it is reaped, an ended child stays a zombie and its id still counts as taken.
  if (child < 0 || ::waitpid(child, nullptr, 0) != child) {
    throw std::runtime_error("cannot start a process");
  }
  return child;
}

std::filesystem::path NullDevice() { return "/dev/null"; }

bool HasNamedPipes() { return true; }

bool MakeNamedPipe(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
      out.append(buffer, n);
    }
    ::pclose(p);
  }
  return out;
}

struct Child::Running {
  pid_t pid;
};

Child::Child(const std::vector<std::string>& args, const std::vector<std::string>& drop,
             const std::vector<std::string>& add, const std::filesystem::path& errorFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool dropped = false;
    for (const std::string& name : drop) {
      // The "=" keeps the match to whole names: dropping HOME leaves HOMEPAGE=x in place.
      dropped = dropped || entry.rfind(name + "=", 0) == 0;
    }
    if (!dropped) {
      env.push_back(entry);
    }
  }
  env.insert(env.end(), add.begin(), add.end());
  // Pointers are taken once env is complete, because a growing vector moves its strings.
  std::vector<char*> envp;
  for (std::string& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  pid_t pid = -1;
  // A failed spawn leaves running_ null and status_ empty, which is how Started() tells.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    running_ = new Running{pid};
    id_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
}

std::optional<int> Child::WaitFor(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Polls every 20 ms and at least once, even with a zero limit. After the process is reaped the
  // loop is skipped and the stored status is returned again.
  while (running_ != nullptr) {
    int status = 0;
    if (::waitpid(running_->pid, &status, WNOHANG) == running_->pid) {
      // An exit code passes through as it is; death by SIGKILL (9) gives 128 + 9 = 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      delete running_;
      running_ = nullptr;
    } else if (std::chrono::steady_clock::now() >= end) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return status_;
}

void Child::End() {
  // Once reaped, the id may belong to another process, so a null running_ stops the signal.
  if (running_ != nullptr) {
    ::kill(running_->pid, SIGTERM);
  }
}

void Child::Kill() {
  if (running_ != nullptr) {
    ::kill(running_->pid, SIGKILL);
  }
}

}  // namespace test_system

namespace test_system {

// One that does not end even then is left to init.
Child::~Child() {
  Kill();
  WaitFor(std::chrono::seconds(2));
  delete running_;
}

}  // namespace test_system
