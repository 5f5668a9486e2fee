/*
 * Turns the program's arguments into a CommandLine and writes the help and version texts. The
 * table kOptions drives both: ReadArgument finds an argument's row and calls the row's reader,
 * which stores into one shared Parsing, while UsageText prints the same rows grouped by mode. Help
 * and version are sought first among all the arguments and end the parsing at once. Otherwise the
 * arguments are read from left to right, and CheckModes tests the rules between options only
 * afterwards, because they may come in any order. Input refused here throws std::invalid_argument
 * with a text meant for the user.
 */
#include "replay/command_line.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "level/numbers.h"
#include "platform/os/files.h"
#include "present/language_rule.h"
#include "replay/replay.h"
#include "shell/settings.h"

namespace replay {

// The result being built, together with what CheckModes needs to judge it once every argument is
// read.
struct Parsing {
  CommandLine line;
  std::vector<const Option*> given;  // in the order given, each once
  // Kept apart from line.mode, which CheckModes settles only after the rules between options hold.
  bool headless = false;
  bool replay = false;  // --replay given, whatever file it names
};

namespace {

using present::Text;

// A count of at most 19 digits, as the command line has always taken them.
bool ParseCount(std::string_view text, uint64_t& value) {
  // The limit keeps the value within 64 bits: the largest number of 19 digits, just under 10^19,
  // is below 2^64, about 1.8 * 10^19.
  const std::optional<uint64_t> parsed =
      text.size() <= 19 ? level::ParseDecimalCount(text) : std::nullopt;
  // A refused text leaves the caller's value untouched.
  if (!parsed) {
    return false;
  }
  value = *parsed;
  return true;
}

// Gives the refusals one form, such as: --renderer needs gpu or surface, not 'x'. Only the user's
// own text goes through EscapeBytes.
[[noreturn]] void Refuse(std::string_view name, std::string_view needs, std::string_view text) {
  throw std::invalid_argument(std::string(name) + " needs " + std::string(needs) + ", not '" +
                              game::EscapeBytes(text) + "'");
}

// "cs, en or de": the codes --lang takes, as its refusal lists them.
std::string LanguageCodes(std::string_view comma, std::string_view last) {
  std::string codes;
  for (size_t i = 0; i < present::kLanguageCount; ++i) {
    // Nothing goes before the first code, and `last` goes before the final one. The help passes
    // the same bar for both and gets cs|en|de.
    codes += i == 0 ? "" : i + 1 == present::kLanguageCount ? last : comma;
    codes += present::kLanguages[i].code;
  }
  return codes;
}

// The readers share one signature so that the table can hold them; those that need no name or
// value leave the parameter unnamed.
void ReadHelp(Parsing& p, std::string_view, const std::string&) {
  p.line.mode = CommandLine::Mode::Help;
}

void ReadVersion(Parsing& p, std::string_view, const std::string&) {
  p.line.mode = CommandLine::Mode::Version;
}

void ReadHeadless(Parsing& p, std::string_view, const std::string&) { p.headless = true; }

void ReadReplay(Parsing& p, std::string_view, const std::string& value) {
  p.replay = true;
  p.line.headless.replayPath = value;
}

void ReadRecord(Parsing& p, std::string_view, const std::string& value) {
  p.line.headless.recordPath = value;
}

void ReadFolder(std::optional<std::string>& folder, std::string_view name,
                const std::string& value) {
  // An empty name is refused here because, once stored, it would count as a folder given.
  if (value.empty()) {
    throw std::invalid_argument(std::string(name) + " needs a folder");
  }
  folder = value;
}

void ReadData(Parsing& p, std::string_view name, const std::string& value) {
  ReadFolder(p.line.dataFolder, name, value);
}

void ReadUserDir(Parsing& p, std::string_view name, const std::string& value) {
  ReadFolder(p.line.userFolder, name, value);
}

void ReadLevels(Parsing& p, std::string_view name, const std::string& value) {
  ReadFolder(p.line.levelsFolder, name, value);
}

void ReadSettings(Parsing& p, std::string_view, const std::string& value) {
  p.line.settingsFile = value;
}

void ReadLanguage(Parsing& p, std::string_view name, const std::string& value) {
  p.line.headless.language = present::LanguageNamed(value);
  // The field is already overwritten at this point, which does no harm: the throw abandons the
  // whole Parsing.
  if (!p.line.headless.language) {
    Refuse(name, LanguageCodes(", ", " or "), value);
  }
}

void ReadRenderer(Parsing& p, std::string_view name, const std::string& value) {
  if (value != "gpu" && value != "surface") {
    Refuse(name, "gpu or surface", value);
  }
  p.line.headless.present =
      value == "gpu" ? platform::PresentPath::Gpu : platform::PresentPath::Surface;
}

void ReadScale(Parsing& p, std::string_view name, const std::string& value) {
  uint64_t n = 0;
  // The range is tested in 64 bits before the cast below; cut to 32 bits first, 4294967297 would
  // pass as 1.
  if (!ParseCount(value, n) || n < 1 || n > uint64_t{shell::kMaxWindowScale}) {
    Refuse(name, "a whole number from 1 to " + std::to_string(shell::kMaxWindowScale), value);
  }
  p.line.headless.scale = static_cast<int32_t>(n);
}

// --fullscreen and --window set one choice, so either given twice, or both, is one too many.
void ReadStart(Parsing& p, std::string_view name, const std::string&) {
  // Both rows in kOptions allow repeats, so that a second one gets as far as this message instead
  // of the general "is given twice".
  if (p.line.headless.fullScreen) {
    throw std::invalid_argument("--fullscreen and --window: give one of them once");
  }
  p.line.headless.fullScreen = name == "--fullscreen";
}

void ReadEdit(Parsing& p, std::string_view, const std::string& value) {
  // The flag is needed beside the layout: --edit without a file leaves the layout empty and still
  // opens the editor.
  p.line.edit = true;
  p.line.editLayout = value;
}

void ReadTicks(Parsing& p, std::string_view name, const std::string& value) {
  uint64_t n = 0;
  if (!ParseCount(value, n)) {
    Refuse(name, "a whole number", value);
  }
  p.line.headless.ticks = n;
}

void ReadTrace(Parsing& p, std::string_view, const std::string& value) {
  std::vector<replay::TraceField> fields = replay::ParseTraceFields(value);
  std::vector<replay::TraceField>& trace = p.line.headless.trace;
  // Repeated --trace options add up, their fields in the order given.
  trace.insert(trace.end(), fields.begin(), fields.end());
}

void ReadEvents(Parsing& p, std::string_view, const std::string&) { p.line.headless.events = true; }

void ReadDump(Parsing& p, std::string_view, const std::string&) { p.line.headless.dump = true; }

void ReadScreenshot(Parsing& p, std::string_view name, const std::string& value) {
  // The first colon splits, so the path may hold more of them: 120:C:/a.bmp means tick 120 and the
  // path C:/a.bmp.
  const size_t colon = value.find(':');
  Screenshot shot;
  // The missing colon has to be tested first, since npos + 1 wraps round to 0 and the last test
  // would then look at the wrong place.
  if (colon == std::string::npos ||
      !ParseCount(std::string_view(value).substr(0, colon), shot.tick) ||
      colon + 1 == value.size()) {
    Refuse(name, "N:PATH", value);
  }
  shot.path = value.substr(colon + 1);
  p.line.headless.screenshots.push_back(shot);
}

using V = OptionValue;
using M = OptionModes;

// The order of the rows is their order within each part of the help, and the bool tells whether an
// option may be repeated. A new option needs a row and a reader; a new kind of value needs a case
// in ValueName as well.
const Option kOptions[] = {
    {"--replay", "", V::File, M::Every, false, Text::HelpReplay, ReadReplay},
    {"--record", "", V::File, M::Every, false, Text::HelpRecord, ReadRecord},
    {"--data", "", V::Folder, M::Every, false, Text::HelpData, ReadData},
    {"--user-dir", "", V::Folder, M::Every, false, Text::HelpUserDir, ReadUserDir},
    {"--levels", "", V::Folder, M::Every, false, Text::HelpLevels, ReadLevels},
    {"--lang", "", V::Language, M::Every, false, Text::HelpLang, ReadLanguage},
    {"--settings", "", V::File, M::Every, false, Text::HelpSettings, ReadSettings},
    {"--renderer", "", V::Renderer, M::Window, false, Text::HelpRenderer, ReadRenderer},
    {"--scale", "", V::Count, M::Window, false, Text::HelpScale, ReadScale},
    {"--fullscreen", "", V::None, M::Window, true, Text::HelpFullscreen, ReadStart},
    {"--window", "", V::None, M::Window, true, Text::HelpWindow, ReadStart},
    {"--edit", "", V::OptionalFile, M::Window, false, Text::HelpEdit, ReadEdit},
    {"--headless", "", V::None, M::Headless, false, Text::HelpHeadless, ReadHeadless},
    {"--ticks", "", V::Count, M::Headless, false, Text::HelpTicks, ReadTicks},
    {"--trace", "", V::Fields, M::Headless, true, Text::HelpTrace, ReadTrace},
    {"--events", "", V::None, M::Headless, true, Text::HelpEvents, ReadEvents},
    {"--dump", "", V::None, M::Headless, true, Text::HelpDump, ReadDump},
    {"--screenshot", "", V::Shot, M::Headless, true, Text::HelpScreenshot, ReadScreenshot},
    {"--help", "-h", V::None, M::Alone, true, Text::HelpHelp, ReadHelp},
    {"--version", "", V::None, M::Alone, true, Text::HelpVersion, ReadVersion},
};

const Option* Named(std::string_view arg) {
  for (const Option& option : kOptions) {
    // Without the test for an empty short name, an empty argument would match the first row that
    // has none, --replay.
    if (arg == option.name || (!option.shortName.empty() && arg == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

bool Given(const Parsing& p, const Option& option) {
  for (const Option* given : p.given) {
    // Comparing addresses is enough, because Named only hands out pointers to elements of
    // kOptions.
    if (given == &option) {
      return true;
    }
  }
  return false;
}

// Asking for help or the version needs nothing else to be right: the first such option wins
// wherever it stands. The help speaks the language asked for, where one is asked for rightly.
std::optional<CommandLine> AloneOption(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Values are looked at like any other argument, so --replay --help shows the help too.
    const Option* option = Named(arg);
    if (option == nullptr || option->modes != M::Alone) {
      continue;
    }
    Parsing p;
    option->read(p, option->name, "");
    // The last --lang with a known code wins. An unknown code is passed over rather than refused,
    // so --lang xx --help still prints the help.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--lang" && present::LanguageNamed(args[i + 1])) {
        p.line.headless.language = present::LanguageNamed(args[i + 1]);
      }
    }
    return p.line;
  }
  return std::nullopt;
}

// One argument and, where its option takes one, its value; returns the index of the next.
size_t ReadArgument(Parsing& p, const std::vector<std::string>& args, size_t i) {
  const std::string& arg = args[i];
  const Option* option = Named(arg);
  if (option == nullptr) {
    throw std::invalid_argument("unknown argument '" + game::EscapeBytes(arg) + "'");
  }
  // A repeated option is read again but listed only once.
  if (Given(p, *option)) {
    if (!option->repeats) {
      throw std::invalid_argument(arg + " is given twice");
    }
  } else {
    p.given.push_back(option);
  }
  // Matters only for an optional file: in --edit --scale 2 the editor gets no file and --scale
  // stays an option. An option that requires a value takes the next argument whatever it starts
  // with.
  const bool valueFollows = i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-';
  if (option->value == V::None || (option->value == V::OptionalFile && !valueFollows)) {
    option->read(p, option->name, "");
    return i + 1;
  }
  if (i + 1 >= args.size()) {
    throw std::invalid_argument(arg + " needs a value");
  }
  option->read(p, option->name, args[i + 1]);
  return i + 2;
}

// The rules between options, once all are read.
void CheckModes(Parsing& p) {
  // The flag is tested rather than the path, so what --replay names plays no part in this rule.
  if (p.headless && !p.replay) {
    throw std::invalid_argument("--headless needs --replay FILE");
  }
  // Each run refuses the options of the other mode; those marked Every fit both, and those marked
  // Alone have ended the parsing before this.
  const OptionModes foreign = p.headless ? M::Window : M::Headless;
  for (const Option* option : p.given) {
    if (option->modes == foreign) {
      throw std::invalid_argument(
          std::string(option->name) +
          (p.headless ? " works only in the window" : " works only with --headless"));
    }
  }
  // Set only now, after the options are known to fit the mode.
  p.line.mode = p.headless ? CommandLine::Mode::Headless : CommandLine::Mode::Window;
  const HeadlessOptions& o = p.line.headless;
  if (p.line.edit && (p.replay || !o.recordPath.empty())) {
    throw std::invalid_argument("--edit plays no replay and records nothing");
  }
  std::error_code ignored;
  // Resolved paths are compared so that one file under two spellings, such as run.txt and
  // ./run.txt, is recognised. The weak form accepts a recording that does not exist yet.
  if (p.replay && !o.recordPath.empty() &&
      std::filesystem::weakly_canonical(platform::PathFromUtf8(o.replayPath), ignored) ==
          std::filesystem::weakly_canonical(platform::PathFromUtf8(o.recordPath), ignored)) {
    throw std::invalid_argument("--record would overwrite the file that --replay reads");
  }
}

// --help: its parts in order, each with the options of its modes and a note after them.
struct HelpPart {
  OptionModes modes;
  Text heading;
  std::optional<Text> note;
};
// Each mode has one part here, so every option is printed once; a mode left out would lose its
// options from the help.
constexpr HelpPart kHelpParts[] = {
    {M::Every, Text::HelpEveryMode, Text::HelpReplayNote},
    {M::Window, Text::HelpWindowOptions, std::nullopt},
    {M::Headless, Text::HelpHeadlessOptions, std::nullopt},
    {M::Alone, Text::HelpAloneOptions, std::nullopt},
};

constexpr size_t kHelpWidth = 80;   // columns of a terminal
constexpr size_t kHelpColumn = 24;  // where an option's description starts

// Columns of UTF-8 text: one for each character, which holds for every language the game speaks.
size_t Columns(std::string_view text) {
  size_t columns = 0;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "á" is C3 A1, two bytes
    // and one column.
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return columns;
}

// Appends `text` word by word to a line already `column` wide, starting a new line indented by
// `indent` before a word that would pass kHelpWidth; ends with a line end.
void Wrap(std::string& out, std::string_view text, size_t column, size_t indent) {
  // The first word of a line is placed whatever its length, so a word wider than the line cannot
  // cause a break before itself.
  bool lineHasWord = false;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Two spaces in a row give an empty word, which is dropped, so runs of spaces shrink to one.
    if (word.empty()) {
      continue;
    }
    // The 1 is the space before the word. At column 74 a word of five fills the line to exactly 80
    // and stays; one of six moves down.
    if (lineHasWord && column + 1 + Columns(word) > kHelpWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
      lineHasWord = false;
    }
    if (lineHasWord) {
      out += ' ';
      ++column;
    }
    out += word;
    column += Columns(word);
    lineHasWord = true;
  }
  out += '\n';
}

std::string ValueName(OptionValue value, present::Language language) {
  switch (value) {
    // Only words are translated; N, the renderer names and the language codes are typed as they
    // stand and read the same in every language.
    case V::None:
      return "";
    case V::File:
      return std::string(present::Say(language, Text::HelpValueFile));
    case V::OptionalFile:
      return "[" + std::string(present::Say(language, Text::HelpValueFile)) + "]";
    case V::Folder:
      return std::string(present::Say(language, Text::HelpValueFolder));
    case V::Count:
      return "N";
    case V::Renderer:
      return "gpu|surface";
    case V::Language:
      return LanguageCodes("|", "|");
    case V::Fields:
      return std::string(present::Say(language, Text::HelpValueFields));
    case V::Shot:
      return std::string(present::Say(language, Text::HelpValueShot));
  }
  return "";
}

// "  -h, --help           this text, ..." wrapped; a head too wide for the column gets its
// description on the next line.
void AppendOption(std::string& out, const Option& option, present::Language language) {
  const std::string value = ValueName(option.value, language);
  std::string head = "  ";
  if (!option.shortName.empty()) {
    head += std::string(option.shortName) + ", ";
  }
  head += std::string(option.name) + (value.empty() ? "" : " " + value);
  out += head;
  size_t column = Columns(head);
  // At least two spaces must separate head and description, so 22 columns is the widest head that
  // shares its line. "  --renderer gpu|surface" has 24 and sends its description to the next one.
  // The test also keeps the subtraction below from going under zero.
  if (column + 2 > kHelpColumn) {
    out += '\n';
    column = 0;
  }
  out += std::string(kHelpColumn - column, ' ');
  const std::string scale = std::to_string(shell::kMaxWindowScale);
  // Every help text is offered the value's name as {1} and the largest scale as {2}; a text
  // without these marks ignores them.
  Wrap(out, present::Say(language, option.help, {value, scale}), kHelpColumn, kHelpColumn);
}

}  // namespace

// A view of the static table, valid as long as the program runs.
std::span<const Option> Options() { return kOptions; }

std::string UsageText(present::Language language) {
  const std::string file = ValueName(V::File, language);
  std::string out;
  Wrap(out, present::Say(language, Text::HelpUsage), 0, 0);
  Wrap(out, present::Say(language, Text::HelpSummary, {file}), 0, 0);
  for (const HelpPart& part : kHelpParts) {
    out += '\n';
    Wrap(out, present::Say(language, part.heading), 0, 0);
    // Goes through the whole table for each part, so rows of different modes may stand mixed in it
    // without upsetting the grouping.
    for (const Option& option : kOptions) {
      if (option.modes == part.modes) {
        AppendOption(out, option, language);
      }
    }
    if (part.note) {
      Wrap(out, present::Say(language, *part.note), 0, 0);
    }
  }
  out += '\n';
  Wrap(out, present::Say(language, Text::HelpExitStatus), 0, 0);
  return out;
}

std::string VersionText() { return std::string("scrollin ") + SCROLLIN_VERSION + "\n"; }

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  if (std::optional<CommandLine> alone = AloneOption(args)) {
    return *alone;
  }
  Parsing p;
  // ReadArgument returns the next index, one or two further on, so the loop has no step of its
  // own. With no arguments it is skipped, and CheckModes settles on the window.
  for (size_t i = 0; i < args.size();) {
    i = ReadArgument(p, args, i);
  }
  CheckModes(p);
  return p.line;
}

}  // namespace replay
