#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "level/data_paths.h"
#include "platform/window.h"
#include "present/language.h"
#include "shell/host.h"
#include "shell/loop.h"
#include "shell/replay.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/state_fields.h"

// Runs of the whole program driven by a replay file: without a window on a virtual clock (as fast
// as the machine goes), or in the window at the normal pace.
namespace shell {

// The key events of the window that a replay's `key` lines stand for. Only these act, so a
// recording writes no other key.
struct ReplayKeyCode {
  ReplayKey key;
  uint16_t code;  // virtual-key code
  bool alt;
};
inline constexpr ReplayKeyCode kReplayKeyCodes[] = {
    {ReplayKey::Enter, kKeyEnter, false}, {ReplayKey::AltEnter, kKeyEnter, true},
    {ReplayKey::Esc, kKeyEsc, false},     {ReplayKey::Space, kKeySpace, false},
    {ReplayKey::M, kKeyM, false},
};

// The key event a `key` line stands for; `otherCode` is the key of a ReplayKey::Other line (a
// key the settings screen waits for).
ReplayKeyCode KeyCodeOf(ReplayKey key, uint8_t otherCode);
// The `key` line a key-down event is written as; none for a key that does nothing. Alt counts only
// with Enter, as in the key handler.
std::optional<ReplayKey> ReplayKeyOf(uint16_t code, bool alt);

// Milliseconds that pass only when the run says so.
class VirtualClock final : public Clock {
 public:
  int64_t NowMs() const override { return now_; }
  // Never goes back.
  void AdvanceTo(int64_t ms) {
    if (ms > now_) {
      now_ = ms;
    }
  }

 private:
  int64_t now_ = 0;
};

// Feeds a loop from a replay: each line's event before the tick it names, the sampled sets of
// the K and J lines, and the closing of message boxes. A box closes at the `close` line that is
// the next unread line when the box is open (the frame timer that is on ticks behind it until
// then); when the next unread line is anything else, or there is none, it closes at once.
class ReplayDriver final : public EventSource, public InputDevices {
 public:
  // How time passes until `deadlineMs` when no line is due: a virtual clock moves there, the
  // window waits and may hand back an event of its own (its close box). nullopt: deadline reached.
  using Waiter = std::function<std::optional<HostEvent>(int64_t deadlineMs)>;

  // `tickLimit`: stop after that many ticks; without it the run also stops when the file has no
  // more lines. The replay must outlive the driver.
  ReplayDriver(const Replay& replay, std::optional<uint64_t> tickLimit, Waiter wait);

  // The loop whose ticks are counted and whose boxes are closed; before any event is asked for.
  void Attach(const Loop& loop) { loop_ = &loop; }

  std::optional<HostEvent> NextEvent(int64_t deadlineMs) override;
  void Sample(game::InputStates& keyboard, game::InputStates& joystick) override;
  // `P` lines are read by the player's keys as the main window sets them.
  void SetKeyAssignments(const KeyAssignments& assigns) override { assigns_ = assigns; }

  // Told the keys of each `bind` line as its tick comes.
  std::function<void(const KeyBindings&)> onBind;

 private:
  std::optional<HostEvent> Stop();

  const Replay& replay_;
  std::optional<uint64_t> tickLimit_;
  Waiter wait_;
  const Loop* loop_ = nullptr;
  size_t next_ = 0;
  bool stopped_ = false;
  game::InputStates keyboard_;
  game::InputStates joystick_;
  bool keysHeld_ = false;  // the last keyboard line was a `P` line: keyboard from heldKeys_
  std::bitset<256> heldKeys_;
  KeyAssignments assigns_ = kAssigns;
};

// No window: nothing to switch, boxes are not drawn and no press lands on one.
class HeadlessWindow final : public WindowControl {
 public:
  void ToggleFullScreen() override {}
  void ShowBox(BoxKind, std::string_view, std::string_view) override {}
  void HideBox() override {}
  bool HitsBoxButton(int32_t, int32_t) const override { return false; }
};

// Hands every notification to several observers in order.
class ObserverFan final : public LoopObserver {
 public:
  void Add(LoopObserver& observer) { observers_.push_back(&observer); }

  void BeforeTick(game::TimerId timer, uint64_t tick) override;
  void AfterTick(game::TimerId timer, uint64_t tick) override;
  void OnEvent(const HostEvent& event) override;
  void OnBoxOpened(BoxKind kind, std::string_view text) override;
  void OnBoxClosed(BoxKind kind) override;
  void OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) override;
  void OnQuit() override;

 private:
  std::vector<LoopObserver*> observers_;
};

struct Screenshot {
  uint64_t tick = 0;
  std::string path;
};

struct HeadlessOptions {
  std::string replayPath;
  std::optional<uint64_t> ticks;  // --ticks N
  std::vector<TraceField> trace;  // --trace; empty: no trace
  bool events = false;            // --events
  bool dump = false;              // --dump
  std::vector<Screenshot> screenshots;
  std::string recordPath;                                            // --record; empty: none
  platform::PresentPath present = platform::PresentPath::Automatic;  // --renderer, window only
  // --lang; headless without it: Czech, whatever the locale, so that runs are the same anywhere.
  std::optional<present::Language> language;
  // --scale N, --fullscreen, --window; window only.
  std::optional<int32_t> scale;
  std::optional<bool> fullScreen;
};

// What the command line asks for.
struct CommandLine {
  enum class Mode : uint8_t { Window, Headless, Help, Version };
  Mode mode = Mode::Window;
  HeadlessOptions headless;  // Headless: everything; Window: replayPath, recordPath and present
  std::optional<std::string> dataFolder;    // --data DIR
  std::optional<std::string> userFolder;    // --user-dir DIR
  std::optional<std::string> settingsFile;  // --settings FILE
};

// The window's start: --scale, --fullscreen and --window over the player's settings (full-screen
// scaling comes from the settings alone). With neither: the largest multiple of the picture that
// fits the desktop, in a window, with sharp scaling.
platform::WindowSetup WindowSetupFrom(const HeadlessOptions& options,
                                      const Settings& settings = HeadlessSettings());

// What a window run starts with: the settings in `settingsFile` (empty: the defaults, not kept),
// the command line's size and full screen over them, and the language by the language rule
// (--lang, else the settings', else the locale's).
SessionOptions WindowOptionsFor(const HeadlessOptions& options, const level::DataPaths& paths,
                                const std::filesystem::path& settingsFile);

// Reads the arguments after the program's name. Throws std::invalid_argument with a message for
// the user when they break the rules of `UsageText()`.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text, ending with a line end.
std::string UsageText(present::Language language);

// The --version line, ending with a line end.
std::string VersionText();

// The whole program without a window and without an audio device, on the data and player's
// folders of `paths`, driven by the replay file. Values go to `out` one item a line, complaints to
// `err`. Returns the exit status: 0 for a finished run (also after the program quit), 1 when a
// screenshot or the recording could not be written, 2 for outputs that are not safe to write
// (output_paths.h: never inside the data or the player's folder) or an unreadable or malformed
// replay file.
// `settings`: what the run plays with before any `bind` line (HeadlessSettings() unless
// --settings names a file); a headless run never writes them.
int RunHeadless(const HeadlessOptions& options, const level::DataPaths& paths, std::ostream& out,
                std::ostream& err, const Settings& settings = HeadlessSettings());

// Play in the window with a recording (options.recordPath: --record) or a replay at the normal
// pace (options.replayPath: --replay; the window's own keys, mouse and controllers then do
// nothing, closing the window still ends the program, and the run stops where the file ends).
// Returns the exit status: 2 for a bad replay file, a recording that is not safe to write
// (output_paths.h) or an unwritable one, 1 when the window cannot be opened or the recording could
// not be written completely, else 0.
int PlayInWindowWith(const HeadlessOptions& options, const level::DataPaths& paths,
                     std::ostream& err, const std::filesystem::path& settingsFile = {});

}  // namespace shell
