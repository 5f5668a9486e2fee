#include "shell/settings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/printable.h"
#include "level/data_paths.h"
#include "level/ini.h"
#include "level/numbers.h"
#include "platform/atomic_file.h"
#include "present/language_rule.h"

namespace shell {
namespace {

constexpr std::string_view kSection = "settings";
constexpr std::string_view kKeysSection = "keys";
constexpr std::string_view kActionNames[kActionCount] = {"left", "right", "jump", "crouch",
                                                         "throw"};

struct NamedKey {
  uint8_t code;
  std::string_view token;
  std::string_view label;
};

// Keys with a name besides letters, digits and F1..F12, whose tokens and labels
// are made.
constexpr NamedKey kNamedKeys[] = {
    {13, "enter", "Enter"}, {27, "esc", "Esc"},     {32, "space", "Space"}, {37, "left", "Left"},
    {38, "up", "Up"},       {39, "right", "Right"}, {40, "down", "Down"},
};

constexpr uint8_t kFixedKeys[] = {13, 27, 32, 37, 38, 39, 40, 98, 100, 102, 104, 'M', 'X', 113};

// Tokens of letters, digits, the keypad's digits and the function keys, made
// once.
const std::array<std::string, 256>& MadeTokens() {
  static const std::array<std::string, 256> tokens = [] {
    std::array<std::string, 256> t;
    for (int c = 'A'; c <= 'Z'; ++c) {
      t[static_cast<size_t>(c)] = std::string(1, static_cast<char>(c - 'A' + 'a'));
    }
    for (int c = '0'; c <= '9'; ++c) {
      t[static_cast<size_t>(c)] = std::string(1, static_cast<char>(c));
    }
    for (int k = 0; k <= 9; ++k) {
      t[static_cast<size_t>(96 + k)] = "kp" + std::to_string(k);
    }
    for (int k = 1; k <= 12; ++k) {
      t[static_cast<size_t>(111 + k)] = "f" + std::to_string(k);
    }
    for (const NamedKey& named : kNamedKeys) {
      t[named.code] = std::string(named.token);
    }
    return t;
  }();
  return tokens;
}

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

std::string_view SwitchText(bool on) { return on ? "on" : "off"; }

const std::string* Find(const std::unordered_map<std::string, std::string>& section,
                        std::string_view key) {
  auto it = section.find(std::string(key));
  return it == section.end() ? nullptr : &it->second;
}

void ReadSwitch(const std::unordered_map<std::string, std::string>& section, std::string_view key,
                bool& value) {
  if (const std::string* text = Find(section, key)) {
    if (std::optional<bool> on = ParseSwitch(*text)) {
      value = *on;
    }
  }
}

void ReadNumber(const std::unordered_map<std::string, std::string>& section, std::string_view key,
                int32_t low, int32_t high, int32_t& value) {
  if (const std::string* text = Find(section, key)) {
    const std::optional<int32_t> number = level::ParseInteger(*text);
    if (number && *number >= low && *number <= high) {
      value = *number;
    }
  }
}

std::vector<std::pair<std::string, std::string>> SettingsLines(const Settings& s) {
  std::string language;
  if (s.language) {
    language = present::LanguageCode(*s.language);
  }
  return {
      {"language", language},
      {"sound", std::string(SwitchText(s.sound))},
      {"volume", std::to_string(s.volume)},
      {"fullscreen", std::string(SwitchText(s.fullScreen))},
      {"scale", s.windowScale == 0 ? std::string("auto") : std::to_string(s.windowScale)},
      {"scaling", s.scaling == platform::FullscreenScaling::Fit ? "fit" : "sharp"},
      {"hint", std::string(SwitchText(s.hint))},
  };
}

}  // namespace

Settings HeadlessSettings() {
  Settings s;
  s.language = present::Language::Czech;
  s.hint = false;
  return s;
}

Settings ParseSettings(std::string_view text, const Settings& defaults) {
  Settings s = defaults;
  const level::IniFile file = level::IniFile::Parse(text);
  const auto section = file.ReadSection(kSection);
  if (const std::string* language = Find(section, "language")) {
    // The file, written by hand as often as not, may say "CS"; the command line may not.
    if (const std::optional<present::Language> named = present::LanguageNamed(Lower(*language))) {
      s.language = named;
    }
  }
  ReadSwitch(section, "sound", s.sound);
  ReadNumber(section, "volume", 0, 100, s.volume);
  ReadSwitch(section, "fullscreen", s.fullScreen);
  if (const std::string* scale = Find(section, "scale");
      scale != nullptr && Lower(*scale) == "auto") {
    s.windowScale = 0;
  } else {
    ReadNumber(section, "scale", 1, kMaxWindowScale, s.windowScale);
  }
  if (const std::string* scaling = Find(section, "scaling")) {
    const std::string value = Lower(*scaling);
    if (value == "sharp") {
      s.scaling = platform::FullscreenScaling::Sharp;
    } else if (value == "fit") {
      s.scaling = platform::FullscreenScaling::Fit;
    }
  }
  ReadSwitch(section, "hint", s.hint);

  const auto keys = file.ReadSection(kKeysSection);
  for (size_t a = 0; a < kActionCount; ++a) {
    if (const std::string* token = Find(keys, kActionNames[a])) {
      const std::optional<uint8_t> code = KeyOfToken(Lower(*token));
      if (code && Bindable(*code)) {
        s.keys[a] = *code;
      }
    }
  }
  // A hand-edited file may give one key to two actions; which one the player
  // meant cannot be told, so the keys go back to the defaults as a whole.
  KeyBindings sorted = s.keys;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    s.keys = defaults.keys;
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
  const auto lines = SettingsLines(now);
  const auto earlier = before ? SettingsLines(*before) : decltype(lines){};
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& [key, value] = lines[i];
    if ((!before || earlier[i].second != value) && !file.Write(kSection, key, value)) {
      return std::nullopt;
    }
  }
  if (!before || before->keys != now.keys) {
    for (size_t a = 0; a < kActionCount; ++a) {
      if (!file.Write(kKeysSection, kActionNames[a], KeyToken(now.keys[a]))) {
        return std::nullopt;
      }
    }
  }
  return file.Text();
}

bool SaveSettings(const std::filesystem::path& path, const Settings& now,
                  const std::optional<Settings>& before) {
  if (path.has_parent_path() && !level::MakeFolder(path.parent_path())) {
    return false;
  }
  const std::optional<level::IniFile> file = level::IniFile::Load(path);
  if (!file) {
    return false;
  }
  const std::optional<std::string> text = SettingsFileText(file->Text(), now, before);
  return text && text->size() <= level::kMaxIniFileBytes &&
         platform::ReplaceFileAtomically(path, *text);
}

SettingsKeeper::SettingsKeeper(std::filesystem::path file,
                               std::function<void(const std::string&)> say)
    : file_(std::move(file)), say_(std::move(say)) {}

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
           : "the settings could not be written to " + game::EscapeBytes(file_.string()));
}

KeyAssignments AssignmentsOf(const KeyBindings& keys) {
  KeyAssignments assigns = kAssigns;
  constexpr game::InputState kStates[kActionCount] = {
      game::StateLeft, game::StateRight, game::StateUp, game::StateDown, game::StateButton1};
  for (size_t a = 0; a < kActionCount; ++a) {
    assigns[kStates[a]][0] = keys[a];
  }
  return assigns;
}

std::string_view KeyToken(uint8_t code) { return MadeTokens()[code]; }

std::optional<uint8_t> KeyOfToken(std::string_view token) {
  if (token.empty()) {
    return std::nullopt;
  }
  const auto& tokens = MadeTokens();
  for (size_t code = 0; code < tokens.size(); ++code) {
    if (tokens[code] == token) {
      return static_cast<uint8_t>(code);
    }
  }
  return std::nullopt;
}

std::string KeyLabel(uint8_t code) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) {
      return std::string(named.label);
    }
  }
  const std::string_view token = KeyToken(code);
  if (token.empty()) {
    return {};
  }
  if (code >= 96 && code <= 105) {
    return "Num " + std::string(token.substr(2));
  }
  std::string label(token);
  label[0] =
      static_cast<char>(label[0] >= 'a' && label[0] <= 'z' ? label[0] - 'a' + 'A' : label[0]);
  return label;
}

bool Bindable(uint8_t code) {
  return !KeyToken(code).empty() &&
         std::find(std::begin(kFixedKeys), std::end(kFixedKeys), code) == std::end(kFixedKeys);
}

void Bind(KeyBindings& keys, Action action, uint8_t code) {
  const size_t a = static_cast<size_t>(action);
  for (uint8_t& other : keys) {
    if (other == code) {
      other = keys[a];
    }
  }
  keys[a] = code;
}

}  // namespace shell
