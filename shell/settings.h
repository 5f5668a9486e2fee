#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/picture_fit.h"
#include "present/language.h"
#include "shell/input_rule.h"

// The player's settings and their file, settings.ini: what the settings screen
// changes and the game keeps from one run to the next.
namespace shell {

// The actions whose keyboard key the player chooses, in the settings screen's
// order.
enum class Action : uint8_t { Left, Right, Jump, Crouch, Throw };
constexpr size_t kActionCount = 5;

// One virtual-key code per action. The arrows, the keypad and Space (for
// throwing) keep working beside these whatever they are, so the menu can always
// be steered.
using KeyBindings = std::array<uint8_t, kActionCount>;
constexpr KeyBindings kClassicKeys = {'H', 'L', 'K', 'J', 'Z'};

// The largest window the settings and --scale ask for: 8 times the picture is already larger than
// a 4K desktop.
constexpr int32_t kMaxWindowScale = 8;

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
