/*
 * Feeds arbitrary bytes to the program's readers and tests what must hold whatever those bytes
 * are: written values read back, formatted text parses to the same items, results stay within
 * limits. A table pairs names with check functions; a caller finds one by name or walks the table,
 * then passes the input to its check. A broken promise leaves as CheckFailed, while the exception
 * by which a reader refuses bad input is caught and counts as a pass. Between inputs only the
 * saved-game check keeps something, its temporary folder.
 */
#include "fuzz/checks.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "level/ini.h"
#include "level/level.h"
#include "level/numbers.h"
#include "level/saved_game.h"
#include "platform/atomic_file.h"
#include "platform/audio.h"
#include "platform/image_io.h"
#include "replay/replay.h"
#include "shell/settings.h"
#include "support/recording_services.h"

namespace fuzz {
namespace {

// The message is built before the call even when the condition holds, so long ones cost time on
// every input.
void Expect(bool holds, const std::string& what) {
  if (!holds) {
    throw CheckFailed(what);
  }
}

// A view, not a copy: it lasts as long as the input. The length is passed along, so zero bytes
// inside stay part of the text.
std::string_view AsText(std::span<const uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// ASCII only and independent of the locale; bytes above 0x7f stay as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// Names that may be sections or keys of the text: whatever stands before "=" or between "[" and
// "]" on a line. A superset is fine: a name that is none reads "" before and after.
void CollectNames(std::string_view text, std::vector<std::string>& sections,
                  std::vector<std::string>& keys) {
  // Bounds the work per input. The lists arrive with the written section and key in them, so the
  // text adds at most 15 names to each.
  constexpr size_t kMost = 16;
  while (!text.empty()) {
    // Either byte ends a line, so "\r\n" gives one extra empty line, which adds no name.
    size_t end = text.find_first_of("\r\n");
    std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.front() == '[' && sections.size() < kMost) {
      // For "[Rekord]" the bracket is at 7, so 6 characters are taken. Without a closing bracket
      // the count is huge and substr cuts it to the rest of the line.
      sections.emplace_back(TrimBlanks(line.substr(1, line.find(']') - 1)));
    } else if (size_t eq = line.find('='); eq != std::string_view::npos && keys.size() < kMost) {
      keys.emplace_back(TrimBlanks(line.substr(0, eq)));
    }
  }
}

// The input is the file's text, then optionally "\0section\0key\0value" for the write; without
// them (a data file as the seed) the write is the level record's.
void CheckIni(std::span<const uint8_t> data) {
  std::string_view all = AsText(data);
  std::string_view text = all;
  std::string section = "Rekord";
  std::string key = "Darky";
  std::string value = "12";
  // The separators are searched from the back, so the text itself may hold zero bytes. In
  // "a=1\0S\0K\0V" they are found at 7, 5 and 3, giving section S, key K and value V. Without a
  // zero byte npos is handed on and the defaults stay.
  size_t third = all.rfind('\0');
  size_t second =
      third == 0 || third == std::string_view::npos ? third : all.rfind('\0', third - 1);
  size_t first =
      second == 0 || second == std::string_view::npos ? second : all.rfind('\0', second - 1);
  if (first != std::string_view::npos) {
    text = all.substr(0, first);
    section = all.substr(first + 1, second - first - 1);
    key = all.substr(second + 1, third - second - 1);
    value = all.substr(third + 1);
  }

  level::IniFile file = level::IniFile::Parse(text);
  // The written section must stay at index 0: the single reads at the end of the loop below are
  // done for that entry alone.
  std::vector<std::string> sections{section};
  std::vector<std::string> keys{key};
  CollectNames(text, sections, keys);
  // Whole sections in one pass each; single reads of the written section, which must agree.
  std::vector<std::unordered_map<std::string, std::string>> before;
  // Taken before the write, with before[i] belonging to sections[i].
  for (const std::string& s : sections) {
    before.push_back(file.ReadSection(s));
  }
  const std::string oldText = file.Text();

  const bool written = file.Write(section, key, value);
  if (!written) {
    // A refusal must leave the text the same byte for byte, not just the same in meaning.
    Expect(file.Text() == oldText, "a refused write changed the text");
    return;
  }
  // What a later run reads: the written text parsed again.
  const level::IniFile reread = level::IniFile::Parse(file.Text());
  Expect(reread.Read(section, key) == value, "the written key does not read back as written");
  for (size_t i = 0; i < sections.size(); ++i) {
    std::unordered_map<std::string, std::string> expected = before[i];
    // Names are compared without case, as the text may spell the written section differently.
    // Writing Darky = 12 to [Rekord] must put "darky" = "12" into the maps of both "Rekord" and
    // "REKORD", and leave sections of other names equal to their snapshots.
    if (LowerCase(sections[i]) == LowerCase(section)) {
      expected[LowerCase(key)] = value;
    }
    const std::unordered_map<std::string, std::string> after = reread.ReadSection(sections[i]);
    Expect(after == expected,
           "the write of [" + section + "] " + key + " changed section [" + sections[i] + "]");
    if (i > 0) {
      continue;  // a single read scans the whole file: only in the written section
    }
    for (const std::string& k : keys) {
      const auto found = after.find(LowerCase(k));
      Expect(reread.Read(sections[i], k) == (found == after.end() ? "" : found->second),
             "reading [" + sections[i] + "] " + k + " alone differs from reading its section");
    }
  }
}

// The game's integer reading, against the standard library's on the decimal forms.
void CheckInteger(std::span<const uint8_t> data) {
  std::string_view text = AsText(data);
  const std::optional<int32_t> parsed = level::ParseInteger(text);
  if (parsed) {
    // Holds for every accepted form, including those the comparison with from_chars below leaves
    // out.
    Expect(level::ParseInteger(std::to_string(*parsed)) == parsed,
           "a read number does not read back from its decimal form");
  }
  // Text of spaces alone gives npos, which min turns into the size, so digits is empty rather than
  // out of range.
  std::string_view digits = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  // from_chars takes no plus sign, so one is removed first. In "+-5" it stays, which keeps that
  // text out of the decimal comparison.
  if (!digits.empty() && digits.front() == '+' && digits.size() > 1 && digits[1] != '-') {
    digits.remove_prefix(1);
  }
  int32_t expected = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), expected);
  // An overflowing number still counts as decimal, because from_chars moves past all its digits:
  // "2147483648" must therefore be refused, while "2147483647" must be read.
  const bool decimal = !digits.empty() && end == digits.data() + digits.size() &&
                       digits.find_first_not_of("-0123456789") == std::string_view::npos;
  if (decimal) {
    Expect(parsed == (ec == std::errc{} ? std::optional<int32_t>(expected) : std::nullopt),
           "a decimal number reads other than std::from_chars reads it");
  }
}

// The saved game read from a real file, as the menu's load does, in a portable data folder of
// its own.
void CheckSavedGame(std::span<const uint8_t> data) {
  // Made on the first input and used again by the later ones, each overwriting the save.
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::random_device entropy;
    for (int attempt = 0; !ec && attempt < 100; ++attempt) {
      const std::filesystem::path made = temp / ("scrollin-fuzz-" + std::to_string(entropy()));
      // An existing folder gives false without an error, so another random name is tried; a real
      // error ends the loop and leaves the path empty.
      if (std::filesystem::create_directory(made, ec)) {
        std::atexit([] {
          std::error_code ignored;
          std::filesystem::remove_all(folder, ignored);
        });
        return made;
      }
    }
    return std::filesystem::path();
  }();
  Expect(!folder.empty(), "no folder to play in");
  const level::DataPaths paths = level::DataPaths::Portable(folder);
  {
    // The block closes the stream, so the bytes are in the file before LoadGame opens it.
    // Truncating removes the rest of a longer earlier save.
    std::ofstream out(level::SavedGamePath(paths), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
  }
  // A new world for each input, so no state from an earlier load can hide or cause a failure.
  game::HeadlessWorld w;
  platform::AtomicFileWriter files;
  level::LevelSequences sequences(paths, files);
  game::Context ctx{w.state,    w.controls, w.random,   w.services, w.services,
                    w.services, w.services, w.services, w.services, sequences};
  level::LoadGame(ctx, paths);
  // Must hold for a damaged or empty save too. LoadGame has no try around it, so an exception from
  // it also fails the check.
  Expect(w.state.Level <= 5, "a loaded game stands on a level that does not exist");
}

// A replay that parses formats back to the same items; a refused one says why in printable ASCII.
void CheckReplay(std::span<const uint8_t> data) {
  replay::Replay replay;
  try {
    replay = replay::ParseReplay(AsText(data));
  } catch (const replay::ReplayError& e) {
    std::string_view message = e.what();
    Expect(
        std::all_of(message.begin(), message.end(), [](char c) { return c >= 0x20 && c < 0x7f; }),
        "a message shows a byte of the file unescaped");
    return;
  }
  // Outside the try on purpose: if the formatted text is refused, the ReplayError escapes and
  // counts as a failure.
  const replay::Replay again = replay::ParseReplay(replay::FormatReplay(replay));
  Expect(again.seed == replay.seed, "the seed changed on the way through the file");
  Expect(again.items.size() == replay.items.size(), "the item count changed");
  for (size_t i = 0; i < replay.items.size(); ++i) {
    replay::ReplayItem item = again.items[i];
    // Takes the line out of the comparison, since formatting need not keep an item on the line
    // where it stood.
    item.line = replay.items[i].line;
    Expect(item == replay.items[i],
           "item " + std::to_string(i) + " changed: " + replay::FormatReplayItem(replay.items[i]));
  }
}

// Any settings file reads as settings within their ranges, and what is written into it reads back.
void CheckSettings(std::span<const uint8_t> data) {
  const std::string_view text = AsText(data);
  // No exception is caught here: bad settings text has to give usable settings, not a refusal.
  const shell::Settings s = shell::ParseSettings(text);
  Expect(s.volume >= 0 && s.volume <= 100, "a volume outside 0..100");
  Expect(s.windowScale >= 0 && s.windowScale <= shell::kMaxWindowScale, "a window scale outside");
  for (size_t a = 0; a < s.keys.size(); ++a) {
    Expect(shell::Bindable(s.keys[a]), "an action has a key a player cannot choose");
    // Compares each pair once: for a = 2, b is 0 and then 1.
    for (size_t b = 0; b < a; ++b) {
      Expect(s.keys[a] != s.keys[b], "one key serves two actions");
    }
  }
  shell::Settings other = shell::HeadlessSettings();
  other.volume = 40;
  other.keys = {'A', 'D', 'W', 'S', 'F'};
  // Writes back the values just read, then a fixed set that will usually differ from them, so both
  // unchanged and replaced entries are tried. When no text is returned there is nothing to read
  // back.
  for (const shell::Settings& written : {s, other}) {
    if (const std::optional<std::string> again = shell::SettingsFileText(text, written)) {
      Expect(shell::ParseSettings(*again) == written, "written settings read back otherwise");
    }
  }
}

void ExpectPicture(const platform::Surface& picture) {
  Expect(!picture.Empty() && picture.Width() > 0 && picture.Height() > 0 &&
             int64_t{picture.Width()} * picture.Height() <= platform::kMaxPicturePixels,
         "a decoded picture is empty or above the pixel limit");
}

void CheckBmp(std::span<const uint8_t> data) {
  try {
    ExpectPicture(platform::DecodeBmp(data));
  } catch (const platform::LoadError&) {
  }
}

void CheckJpeg(std::span<const uint8_t> data) {
  try {
    ExpectPicture(platform::DecodeJpeg(data));
  } catch (const platform::LoadError&) {
  }
}

void CheckWav(std::span<const uint8_t> data) {
  try {
    // Only the manner of refusal is tested: the call may return or throw LoadError, nothing else.
    platform::CheckWave(data);
  } catch (const platform::LoadError&) {
  }
}

constexpr Target kTargets[] = {
    {"ini", CheckIni},       {"integer", CheckInteger},   {"saved_game", CheckSavedGame},
    {"replay", CheckReplay}, {"bmp", CheckBmp},           {"jpeg", CheckJpeg},
    {"wav", CheckWav},       {"settings", CheckSettings},
};

}  // namespace

// The table is static, so the span and the pointers from FindTarget stay valid for the whole run.
std::span<const Target> Targets() { return kTargets; }

const Target* FindTarget(std::string_view name) {
  for (const Target& target : kTargets) {
    // Compares the characters, case included, not the pointers.
    if (name == target.name) {
      return &target;
    }
  }
  return nullptr;
}

}  // namespace fuzz
