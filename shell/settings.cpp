/*
 * Turns the player's settings into the text of an ini file and back, steps and shows their values,
 * and passes changes on to the parts that act on them. One table with a row of functions per
 * setting drives it: parsing, writing and the dispatch of changes each loop over that table.
 * Parsing starts from the defaults and overwrites just what it can read, while writing touches
 * just the rows that differ. The key bindings are the exception, with null functions in their row
 * and a section of their own, so every loop that reads or writes must branch on them first.
 */
#include "shell/settings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/printable.h"
#include "level/data_paths.h"
#include "level/ini.h"
#include "level/numbers.h"
#include "platform/atomic_file.h"
#include "platform/os/files.h"
#include "present/language_rule.h"

namespace shell {
namespace {

constexpr std::string_view kSection = "settings";
constexpr std::string_view kKeysSection = "keys";

// Changes ASCII letters only and ignores the C locale, so the same file reads alike on every
// machine and the bytes of other characters pass through unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// "on"/"off" (also 1/0, yes/no, true/false); nullopt for anything else.
std::optional<bool> ParseSwitch(std::string_view text) {
  const std::string value = Lower(text);
  if (value == "on" || value == "1" || value == "yes" || value == "true") {
    return true;
  }
  if (value == "off" || value == "0" || value == "no" || value == "false") {
    return false;
  }
  return std::nullopt;
}

// Of the spellings ParseSwitch accepts, only these two are ever written: a switch read as "yes"
// and later turned off is stored as "off".
std::string_view SwitchText(bool on) { return on ? "on" : "off"; }

// The pointer leads into `section`, so it holds only while that map lives; callers keep the map in
// a local for as long as they use the result.
const std::string* Find(const std::unordered_map<std::string, std::string>& section,
                        std::string_view key) {
  auto it = section.find(std::string(key));
  return it == section.end() ? nullptr : &it->second;
}

// `value` stepped by `step` within [low, high], round the ends.
int32_t Cycle(int32_t value, int step, int32_t low, int32_t high) {
  // A step past an end lands on the opposite end and drops the excess: 100 + 10 in [0, 100] gives
  // 0, and 0 - 10 gives 100.
  const int32_t next = value + step;
  if (next > high) {
    return low;
  }
  if (next < low) {
    return high;
  }
  return next;
}

// Both bounds are included. Nullopt covers text that is no number as well as a number outside the
// range, so callers handle both with one value_or.
std::optional<int32_t> NumberIn(std::string_view text, int32_t low, int32_t high) {
  const std::optional<int32_t> number = level::ParseInteger(text);
  return number && *number >= low && *number <= high ? number : std::nullopt;
}

std::string Said(present::Language language, present::Text text) {
  return std::string(present::Say(language, text));
}

// The language row's choices in their order: the locale's rule (0), then every language the game
// speaks, in the order of kLanguages.
std::optional<present::Language> NextLanguage(std::optional<present::Language> now, int step) {
  // Languages are shifted up by one to leave 0 for the locale's rule. Stepping back from "unset"
  // therefore reaches the last language, and stepping on from the last one returns to "unset".
  const int32_t at = now ? static_cast<int32_t>(present::LanguageIndex(*now)) + 1 : 0;
  const int32_t next = Cycle(at, step, 0, static_cast<int32_t>(present::kLanguageCount));
  if (next == 0) {
    return std::nullopt;
  }
  // Undoes the shift: position 1 is kLanguages[0]. Position 0 has returned above, so the index
  // cannot go below zero.
  return present::kLanguages[static_cast<size_t>(next - 1)].language;
}

// A setting that is on or off: "on" and "off" in the file.
template <bool Settings::*field>
constexpr SettingInfo Switch(Setting setting, std::string_view key, present::Text label) {
  // The field is a template argument rather than a captured variable: only lambdas without
  // captures convert to the plain function pointers that SettingInfo holds. The step ignores its
  // direction, since with two values Left and Right both flip the switch.
  return {
      setting,
      key,
      label,
      [](Settings& s, std::string_view text) { s.*field = ParseSwitch(text).value_or(s.*field); },
      [](const Settings& s) { return std::string(SwitchText(s.*field)); },
      [](const Settings& s, present::Language l, const SettingContext&) {
        return Said(l, s.*field ? present::Text::SettingOn : present::Text::SettingOff);
      },
      [](Settings& s, int, const SettingContext&) { s.*field = !(s.*field); },
      [](const Settings& a, const Settings& b) { return a.*field == b.*field; },
  };
}

// Each row fills SettingInfo in its declared order: setting, key, label, read, write, show, step,
// same. Rows must also follow the order of the Setting enum, because AboutSetting uses the enum
// value as the index.
constexpr std::array<SettingInfo, kSettingCount> kSettingList = {
    SettingInfo{
        Setting::Language,
        "language",
        present::Text::SettingLanguage,
        [](Settings& s, std::string_view text) {
          // The file, written by hand as often as not, may say "CS"; the command line may not.
          if (const std::optional<present::Language> named = present::LanguageNamed(Lower(text))) {
            s.language = named;
          }
        },
        // Empty: the locale decides.
        [](const Settings& s) {
          return s.language ? std::string(present::AboutLanguage(*s.language).code) : std::string();
        },
        [](const Settings& s, present::Language l, const SettingContext& c) {
          // A language is shown by its own name whatever language the screen is in; only the
          // wording around the system's language is translated.
          return s.language ? std::string(present::AboutLanguage(*s.language).ownName)
                            : present::Say(l, present::Text::LanguageOfSystem,
                                           {present::AboutLanguage(c.system).ownName});
        },
        [](Settings& s, int step, const SettingContext&) {
          s.language = NextLanguage(s.language, step);
        },
        [](const Settings& a, const Settings& b) { return a.language == b.language; },
    },
    Switch<&Settings::sound>(Setting::Sound, "sound", present::Text::SettingSound),
    SettingInfo{
        Setting::Volume,
        "volume",
        present::Text::SettingVolume,
        [](Settings& s, std::string_view text) {
          // An unreadable or out-of-range value keeps the current volume instead of being clamped:
          // "150" changes nothing.
          s.volume = NumberIn(text, 0, 100).value_or(s.volume);
        },
        [](const Settings& s) { return std::to_string(s.volume); },
        [](const Settings& s, present::Language l, const SettingContext&) {
          return present::Say(l, present::Text::VolumePercent, {std::to_string(s.volume)});
        },
        // In tens: a volume from the file between them joins them on the first step.
        [](Settings& s, int step, const SettingContext&) {
          // Integer division rounds down to a ten before the step: 95 becomes 90, so a step up
          // gives 100 and a step down gives 80. From 100 a step up wraps to 0.
          s.volume = Cycle(s.volume / 10 * 10, step * 10, 0, 100);
        },
        [](const Settings& a, const Settings& b) { return a.volume == b.volume; },
    },
    Switch<&Settings::fullScreen>(Setting::FullScreen, "fullscreen",
                                  present::Text::SettingFullScreen),
    SettingInfo{
        Setting::WindowScale,
        "scale",
        present::Text::SettingWindowScale,
        [](Settings& s, std::string_view text) {
          // "auto" is the only spelling of 0 that the file may use: a literal "0" fails the range
          // check, which starts at 1, and leaves the setting alone.
          s.windowScale = Lower(text) == "auto"
                              ? 0
                              : NumberIn(text, 1, kMaxWindowScale).value_or(s.windowScale);
        },
        [](const Settings& s) {
          return s.windowScale == 0 ? std::string("auto") : std::to_string(s.windowScale);
        },
        [](const Settings& s, present::Language l, const SettingContext&) {
          return s.windowScale == 0 ? Said(l, present::Text::WindowScaleToFit)
                                    : present::Say(l, present::Text::WindowScaleTimes,
                                                   {std::to_string(s.windowScale)});
        },
        [](Settings& s, int step, const SettingContext& c) {
          const std::vector<int32_t> choices = WindowScaleChoices(c.largestScale);
          // A size kept from a larger desktop stands after the last choice.
          const int32_t at = std::min<int32_t>(s.windowScale, static_cast<int32_t>(choices.size()));
          // Each choice equals its position, so the scale itself serves as the index. With a
          // largest scale of 3 there are four choices, and a kept 6 is taken as position 4: a step
          // down gives 3, a step up wraps to 0.
          s.windowScale = choices[static_cast<size_t>(
              Cycle(at, step, 0, static_cast<int32_t>(choices.size()) - 1))];
        },
        [](const Settings& a, const Settings& b) { return a.windowScale == b.windowScale; },
    },
    SettingInfo{
        Setting::Scaling,
        "scaling",
        present::Text::SettingScaling,
        [](Settings& s, std::string_view text) {
          // Any other word matches neither branch and leaves the scaling as it was.
          const std::string value = Lower(text);
          if (value == "sharp") {
            s.scaling = platform::FullscreenScaling::Sharp;
          } else if (value == "fit") {
            s.scaling = platform::FullscreenScaling::Fit;
          }
        },
        [](const Settings& s) {
          return std::string(s.scaling == platform::FullscreenScaling::Fit ? "fit" : "sharp");
        },
        [](const Settings& s, present::Language l, const SettingContext&) {
          return Said(l, s.scaling == platform::FullscreenScaling::Fit
                             ? present::Text::ScalingFit
                             : present::Text::ScalingSharp);
        },
        [](Settings& s, int, const SettingContext&) {
          s.scaling = s.scaling == platform::FullscreenScaling::Fit
                          ? platform::FullscreenScaling::Sharp
                          : platform::FullscreenScaling::Fit;
        },
        [](const Settings& a, const Settings& b) { return a.scaling == b.scaling; },
    },
    // The keys are read, written and chosen action by action (ReadKeys, WriteKeys, the screen's
    // key rows); a step of their reset row is no change.
    SettingInfo{
        Setting::Keys,
        {},
        present::Text::SettingDefaultKeys,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        [](const Settings& a, const Settings& b) { return a.keys == b.keys; },
    },
    Switch<&Settings::hint>(Setting::Hint, "hint", present::Text::SettingHint),
};

// `s.keys` must already hold the defaults, since an action whose line is missing, unknown or not
// bindable keeps what is there. The check for duplicates thus covers file and default keys
// together: a file that only sets "left" to L collides with the default L of "right", and all five
// go back to the defaults.
void ReadKeys(const level::IniFile& file, Settings& s, const Settings& defaults) {
  const auto keys = file.ReadSection(kKeysSection);
  for (size_t a = 0; a < kActionCount; ++a) {
    if (const std::string* token = Find(keys, kActions[a].name)) {
      const std::optional<uint8_t> code = KeyOfToken(Lower(*token));
      if (code && Bindable(*code)) {
        s.keys[a] = *code;
      }
    }
  }
  // A hand-edited file may give one key to two actions; which one the player
  // meant cannot be told, so the keys go back to the defaults as a whole.
  KeyBindings sorted = s.keys;
  // Sorting puts equal codes side by side for adjacent_find. It works on a copy because the
  // position in `s.keys` says which action a key belongs to.
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    s.keys = defaults.keys;
  }
}

// All five or none: choosing a key may swap two, and half a swap would give one key to two
// actions.
bool WriteKeys(level::IniFile& file, const KeyBindings& keys) {
  // The writes go to the parsed file in memory. When one is refused, SettingsFileText gives up its
  // whole result, so lines already changed here do not reach the disk.
  for (size_t a = 0; a < kActionCount; ++a) {
    if (!file.Write(kKeysSection, kActions[a].name, KeyToken(keys[a]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The header's extern declaration gives this constant external linkage, which a constexpr variable
// would otherwise not have. The list is built in the unnamed namespace, where its helper functions
// are.
constexpr std::array<SettingInfo, kSettingCount> kSettings = kSettingList;

// Checked at compile time, as a row out of place would make AboutSetting return another setting's
// functions.
static_assert(InEnumOrder<&SettingInfo::setting>(kSettings),
              "kSettings lists the settings in the enum's order");

std::vector<int32_t> WindowScaleChoices(int32_t largest) {
  std::vector<int32_t> choices{0};
  // The clamp guarantees that 1 is offered even when the desktop is smaller than the picture: 0
  // gives {0, 1}, 3 gives {0, 1, 2, 3}, and 20 stops at kMaxWindowScale. The step of the window
  // scale relies on the values being gapless from 0.
  for (int32_t k = 1; k <= std::clamp<int32_t>(largest, 1, kMaxWindowScale); ++k) {
    choices.push_back(k);
  }
  return choices;
}

void SettingsAppliers::On(Setting setting, Apply apply) {
  appliers_[static_cast<size_t>(setting)].push_back(std::move(apply));
}

// Each applier gets the complete new settings, not just the value that changed. If nothing
// differs, none runs.
void SettingsAppliers::Changed(const Settings& before, const Settings& now) const {
  for (const SettingInfo& info : kSettings) {
    if (!info.same(before, now)) {
      for (const Apply& apply : appliers_[static_cast<size_t>(info.setting)]) {
        apply(now);
      }
    }
  }
}

Settings HeadlessSettings() {
  Settings s;
  // A fixed language keeps a headless run independent of the machine's locale, which an unset one
  // would follow.
  s.language = present::Language::Czech;
  s.hint = false;
  return s;
}

Settings ParseSettings(std::string_view text, const Settings& defaults) {
  Settings s = defaults;
  const level::IniFile file = level::IniFile::Parse(text);
  const auto section = file.ReadSection(kSection);
  for (const SettingInfo& info : kSettings) {
    // The branch is required, not a shortcut: the Keys row has a null `read`, and calling it would
    // crash.
    if (info.setting == Setting::Keys) {
      ReadKeys(file, s, defaults);
    } else if (const std::string* value = Find(section, info.key)) {
      info.read(s, *value);
    }
  }
  return s;
}

Settings LoadSettings(const std::filesystem::path& path, const Settings& defaults) {
  const std::optional<level::IniFile> file = level::IniFile::Load(path);
  if (!file) {
    return defaults;
  }
  return ParseSettings(file->Text(), defaults);
}

std::optional<std::string> SettingsFileText(std::string_view text, const Settings& now,
                                            const std::optional<Settings>& before) {
  level::IniFile file = level::IniFile::Parse(text);
  for (const SettingInfo& info : kSettings) {
    // Comparing with `before` leaves unchanged settings' lines alone, even if the file's value
    // differs from the one in `now`.
    if (before && info.same(*before, now)) {
      continue;
    }
    // Keys take the other path here too, as their `write` is null. One refused write discards the
    // whole text.
    if (!(info.setting == Setting::Keys ? WriteKeys(file, now.keys)
                                        : file.Write(kSection, info.key, info.write(now)))) {
      return std::nullopt;
    }
  }
  return file.Text();
}

bool SaveSettings(const std::filesystem::path& path, const Settings& now,
                  const std::optional<Settings>& before) {
  // A bare file name has no parent path, so no folder is made for it.
  if (path.has_parent_path() && !level::MakeFolder(path.parent_path())) {
    return false;
  }
  const std::optional<level::IniFile> file = level::IniFile::Load(path);
  if (!file) {
    return false;
  }
  const std::optional<std::string> text = SettingsFileText(file->Text(), now, before);
  // The order matters: `text` is tested before it is dereferenced, and a text over the size limit
  // is turned down before the file on disk is replaced.
  return text && text->size() <= level::kMaxIniFileBytes &&
         platform::ReplaceFileAtomically(path, *text);
}

SettingsKeeper::SettingsKeeper(std::filesystem::path file,
                               std::function<void(const std::string&)> say)
    : file_(std::move(file)), say_(std::move(say)) {}

// An empty path counts as a failure without trying to save. After the message has been given,
// later changes are still tried, but their failures stay silent.
void SettingsKeeper::Keep(const Settings& before, const Settings& now) {
  if (!file_.empty() && SaveSettings(file_, now, before)) {
    return;
  }
  if (told_) {
    return;
  }
  told_ = true;
  say_(file_.empty()
           ? "the settings cannot be kept: there is no folder for them (set XDG_CONFIG_HOME or "
             "HOME, or name a file with --settings)"
           : "the settings could not be written to " + game::EscapeControls(platform::Utf8(file_)));
}

}  // namespace shell
