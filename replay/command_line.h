#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "present/language.h"
#include "present/text_catalogue.h"
#include "replay/state_fields.h"
#include "shell/session.h"

// The program's command line: what it asks for, its rules, the --help and --version texts. Every
// option is a row of one table (Options()): the parser walks it, --help prints it in every
// language, and a test holds the manual page to it.
namespace replay {

struct Screenshot {
  uint64_t tick = 0;
  std::string path;
};

// The window's choices (--renderer, --lang, --scale, --fullscreen, --window) and a replay run's.
// --lang also speaks for a headless run: without it Czech, whatever the locale, so that runs are
// the same anywhere.
struct HeadlessOptions : shell::WindowChoices {
  std::string replayPath;
  std::optional<uint64_t> ticks;          // --ticks N
  std::vector<replay::TraceField> trace;  // --trace; empty: no trace
  bool events = false;                    // --events
  bool dump = false;                      // --dump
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
  std::optional<std::string> levelsFolder;  // --levels FOLDER
  std::optional<std::string> settingsFile;  // --settings FILE
  // --edit [LAYOUT]: the level editor in the window instead of the game; the layout file it
  // opens (empty: the editor's own file in the player's folder).
  bool edit = false;
  std::string editLayout;
};

// Where an option may stand, which is also the part of --help that lists it.
enum class OptionModes : uint8_t {
  Alone,     // --help, --version: whatever else is given, only the text is printed
  Every,     // the window's run and a headless one alike
  Window,    // refused with --headless
  Headless,  // refused without --headless
};

// What follows an option, and how --help names it.
// OptionalFile takes the next argument when there is one that does not begin with "-".
enum class OptionValue : uint8_t {
  None,
  File,
  OptionalFile,
  Folder,
  Count,
  Renderer,
  Language,
  Fields,
  Shot
};

// The parser's state while it walks the arguments.
struct Parsing;

struct Option {
  std::string_view name;       // "--scale"
  std::string_view shortName;  // "-h"; empty for most
  OptionValue value;
  OptionModes modes;
  bool repeats;  // given twice it adds (--trace) or its reader decides; otherwise refused
  present::Text help;
  // Takes the option's value ("" for OptionValue::None) into the command line; throws
  // std::invalid_argument with a message for the user, naming the option, when it is no good.
  void (*read)(Parsing& parsing, std::string_view name, const std::string& value);
};

// Every option, in the order --help lists them within their part.
std::span<const Option> Options();

// Reads the arguments after the program's name. Throws std::invalid_argument with a message for
// the user when they break the rules of `UsageText()`.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text, ending with a line end; no line is wider than 80 columns.
std::string UsageText(present::Language language);

// The --version line, ending with a line end.
std::string VersionText();

}  // namespace replay
