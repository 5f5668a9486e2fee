#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/types.h"
#include "platform/picture_fit.h"
#include "present/language.h"
#include "present/text_catalogue.h"
#include "shell/input_rule.h"

// The player's settings and their file, settings.ini: what the settings screen
// changes and the game keeps from one run to the next.
namespace shell {

// The actions whose keyboard key the player chooses, in the settings screen's
// order.
enum class Action : uint8_t { Left, Right, Jump, Crouch, Throw };

struct ActionInfo {
  Action action;
  std::string_view name;   // its key in settings.ini's [keys]
  present::Text label;     // its row on the settings screen
  game::InputState state;  // what its key means to the game
  uint8_t classicKey;      // its default key, the classic one
};

inline constexpr std::array kActions = {
    ActionInfo{Action::Left, "left", present::Text::ActionWalkLeft, game::StateLeft, 'H'},
    ActionInfo{Action::Right, "right", present::Text::ActionWalkRight, game::StateRight, 'L'},
    ActionInfo{Action::Jump, "jump", present::Text::ActionJump, game::StateUp, 'K'},
    ActionInfo{Action::Crouch, "crouch", present::Text::ActionCrouch, game::StateDown, 'J'},
    ActionInfo{Action::Throw, "throw", present::Text::ActionThrow, game::StateButton1, 'Z'},
};
constexpr size_t kActionCount = kActions.size();

// One virtual-key code per action. The arrows, the keypad and Space (for
// throwing) keep working beside these whatever they are, so the menu can always
// be steered.
using KeyBindings = std::array<uint8_t, kActionCount>;

constexpr KeyBindings ClassicKeys() {
  KeyBindings keys{};
  for (size_t a = 0; a < kActionCount; ++a) {
    keys[a] = kActions[a].classicKey;
  }
  return keys;
}
constexpr KeyBindings kClassicKeys = ClassicKeys();

// Whether a table lists its enum's values in their order, so that a value is its row's index.
template <auto field, typename Table>
constexpr bool InEnumOrder(const Table& table) {
  for (size_t i = 0; i < std::size(table); ++i) {
    if (static_cast<size_t>(table[i].*field) != i) {
      return false;
    }
  }
  return true;
}
static_assert(InEnumOrder<&ActionInfo::action>(kActions),
              "kActions lists the actions in the enum's order");

// The largest window the settings and --scale ask for: 8 times the picture is already larger than
// a 4K desktop.
constexpr int32_t kMaxWindowScale = 8;

// The window sizes offered: 0 (fit the screen), then every whole multiple up to `largest`, the
// largest that fits the desktop.
std::vector<int32_t> WindowScaleChoices(int32_t largest);

struct Settings {
  std::optional<present::Language> language;  // unset: the locale decides
  bool sound = true;                          // the sound switch `zvuky`
  int32_t volume = 100;                       // percent, 0..100
  bool fullScreen = false;
  int32_t windowScale = 0;  // 0: the largest that fits the desktop, else 1..kMaxWindowScale
  platform::FullscreenScaling scaling = platform::FullscreenScaling::Sharp;  // full screen's
  KeyBindings keys = kClassicKeys;
  bool hint = true;  // the controls hint on level 0
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings one by one, in the settings screen's order.
enum class Setting : uint8_t {
  Language,
  Sound,
  Volume,
  FullScreen,
  WindowScale,
  Scaling,
  Keys,
  Hint,
};

// What a value's text on the settings screen and its steps depend on besides the settings.
struct SettingContext {
  present::Language system;  // the language that "system" stands for
  int32_t largestScale;      // the largest window size offered
};

// Everything the game knows of one setting. The file, the settings screen and the appliers of a
// change all walk kSettings, so a setting is added there (with its field in Settings and its
// label's row in the text catalogue) and nowhere else but where it takes effect.
struct SettingInfo {
  Setting setting;
  // Its key in settings.ini's [settings]. The keys' setting has none, and no read, write, show
  // or step: it is the section [keys], a line per action, read and written as a whole, and its
  // rows on the screen are the actions' (kActions) with its own label on the row that resets them.
  std::string_view key;
  present::Text label;
  // Takes the file's value; one it cannot read leaves the setting as it was.
  void (*read)(Settings& settings, std::string_view value);
  // The value as the file spells it.
  std::string (*write)(const Settings& settings);
  // The value as the settings screen shows it in `language`.
  std::string (*show)(const Settings& settings, present::Language language,
                      const SettingContext& context);
  // Left (-1) and Right (+1) on its row, and a choice (+1): the next value, round the ends.
  void (*step)(Settings& settings, int step, const SettingContext& context);
  // Whether the two hold the same value of this setting: only a setting that differs is written
  // and applied.
  bool (*same)(const Settings& a, const Settings& b);
};

constexpr size_t kSettingCount = 8;
extern const std::array<SettingInfo, kSettingCount> kSettings;

inline const SettingInfo& AboutSetting(Setting setting) {
  return kSettings[static_cast<size_t>(setting)];
}

// What a change of the settings does beyond the settings themselves. Each part that acts on a
// setting adds what it does (the main window the sound switch and the keys, the host the window's
// size, ...); a change does what was added for every setting that differs, in kSettings' order,
// and for one setting in the order they were added.
class SettingsAppliers {
 public:
  using Apply = std::function<void(const Settings& now)>;
  void On(Setting setting, Apply apply);
  void Changed(const Settings& before, const Settings& now) const;

 private:
  std::array<std::vector<Apply>, kSettingCount> appliers_;
};

// What a headless run plays with unless told otherwise: Czech, sound on,
// classic keys, no hint.
Settings HeadlessSettings();

// The settings file's name, in the player's configuration folder.
inline constexpr std::string_view kSettingsFileName = "settings.ini";

// The settings a file's text gives. Every key is read on its own: a missing,
// misspelt or out-of-range value gives that key's default from `defaults`, and
// leaves the others alone.
Settings ParseSettings(std::string_view text, const Settings& defaults = {});

// The file read as ParseSettings reads its text; `defaults` when it is missing
// or unreadable.
Settings LoadSettings(const std::filesystem::path& path, const Settings& defaults = {});

// The text of a settings file `text` with the settings of `now` that differ
// from `before` written into it (every setting when `before` is nullopt), its
// other lines kept; nullopt when the file's text does not take the writes
// (IniFile::Write refuses). The five keys of the actions count as one setting:
// choosing a key may swap two, and half a swap would give one key to two
// actions.
std::optional<std::string> SettingsFileText(std::string_view text, const Settings& now,
                                            const std::optional<Settings>& before = std::nullopt);

// Writes the player's change from `before` to `now` into the file: reads it
// afresh and replaces it in one atomic replacement with only the changed
// settings written, keeping its other lines (comments, keys of a later
// version) and whatever another running copy of the game wrote meanwhile.
// With `before` nullopt every setting is written. Makes the file's folder
// (level::MakeFolder) when it is missing. False when the file could not be
// read or written.
[[nodiscard]] bool SaveSettings(const std::filesystem::path& path, const Settings& now,
                                const std::optional<Settings>& before = std::nullopt);

// Keeps every change of the settings in their file (SaveSettings), and tells
// the player, once, when a change cannot be kept: there is no file (no folder
// for it was found) or writing it failed. The game goes on with the change.
class SettingsKeeper {
 public:
  // `file` empty: no place for the settings. `say` gets one line without its
  // line end.
  SettingsKeeper(std::filesystem::path file, std::function<void(const std::string&)> say);
  void Keep(const Settings& before, const Settings& now);

 private:
  std::filesystem::path file_;
  std::function<void(const std::string&)> say_;
  bool told_ = false;
};

// The keys as the input devices read them: each action's key first, then the
// fixed ones.
KeyAssignments AssignmentsOf(const KeyBindings& keys);

// Names of keys: the lower-case token of files and replays ("a", "7", "f5",
// "kp4", "left", "space", "enter", "esc"), and the label shown on screen ("A",
// "F5", "Num 4", "Left"). Empty for a code that has no name.
std::string_view KeyToken(uint8_t code);
std::optional<uint8_t> KeyOfToken(std::string_view token);
std::string KeyLabel(uint8_t code);

// Whether a key can be given to an action: a key with a name that none of the
// fixed keys (the arrows, keypad 2, 4, 6 and 8, Space, Enter, Esc, X, M, F2)
// already is.
bool Bindable(uint8_t code);

// Gives `action` the key `code` (which must be Bindable); an action that had
// that key gets the one `action` had, so no key ever serves two actions.
void Bind(KeyBindings& keys, Action action, uint8_t code);

}  // namespace shell
