#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "present/language.h"
#include "replay/state_fields.h"
#include "shell/session.h"

// The program's command line: what it asks for, its rules, the --help and --version texts.
namespace shell {

struct Screenshot {
  uint64_t tick = 0;
  std::string path;
};

// The window's choices (--renderer, --lang, --scale, --fullscreen, --window) and a replay run's.
// --lang also speaks for a headless run: without it Czech, whatever the locale, so that runs are
// the same anywhere.
struct HeadlessOptions : WindowChoices {
  std::string replayPath;
  std::optional<uint64_t> ticks;  // --ticks N
  std::vector<TraceField> trace;  // --trace; empty: no trace
  bool events = false;            // --events
  bool dump = false;              // --dump
  std::vector<Screenshot> screenshots;
  std::string recordPath;  // --record; empty: none
};

// What the command line asks for.
struct CommandLine {
  enum class Mode : uint8_t { Window, Headless, Help, Version };
  Mode mode = Mode::Window;
  HeadlessOptions
      headless;  // Headless: everything; Window: replayPath, recordPath and the window's
  std::optional<std::string> dataFolder;    // --data DIR
  std::optional<std::string> userFolder;    // --user-dir DIR
  std::optional<std::string> settingsFile;  // --settings FILE
};

// Reads the arguments after the program's name. Throws std::invalid_argument with a message for
// the user when they break the rules of `UsageText()`.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text, ending with a line end.
std::string UsageText(present::Language language);

// The --version line, ending with a line end.
std::string VersionText();

}  // namespace shell
