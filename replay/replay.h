#pragma once

#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/printable.h"
#include "game/types.h"
#include "shell/settings.h"

// The replay file: a seed and the inputs of one run, one item a line, each taking effect before
// the tick whose number it carries. Ticks count every tick of the three timers in the order they
// run, 0 being the first tick after start-up.
namespace replay {

constexpr std::string_view kReplayHeader = "scrollin-replay 1";

// Largest replay file read. An hour of busy play records well under a megabyte; anything this
// big is damage, refused before memory is taken for it.
constexpr size_t kMaxReplayBytes = size_t{16} << 20;

enum class ReplayKind : uint8_t {
  Keyboard,  // `K states`: the keyboard's sampled set from this tick on
  Joystick,  // `J states`: the controller's sampled set from this tick on
  Key,       // `key NAME`: a key-down event of the window
  Press,     // `P keys`: the keyboard's held keys from this tick on, read by the player's keys
  Bind,      // `bind left=h right=l jump=k crouch=j throw=z`: the player's keys from this tick on
  Click,     // `click X Y`: a mouse button press over the drawing area
  Mouse,     // `mouse X Y`: the pointer moves
  Close,     // `close`: the open message box is closed with OK (a question box: No)
  Answer,    // `answer yes` or `answer no`: the open question box is answered
  End,       // `end`: the run stops
};

// Other: any other named key (settings.h's tokens), by its code.
enum class ReplayKey : uint8_t { Enter, AltEnter, Esc, Space, M, Other };

struct ReplayItem {
  uint64_t tick = 0;
  ReplayKind kind = ReplayKind::End;
  game::InputStates states;          // Keyboard, Joystick
  ReplayKey key = ReplayKey::Enter;  // Key
  int32_t x = 0;                     // Click, Mouse: surface pixel
  int32_t y = 0;
  int64_t line = 0;               // line of the file it came from; 0 when made in memory
  uint8_t code = 0;               // Key Other: virtual-key code
  std::bitset<256> keys{};        // Press: virtual-key codes held
  shell::KeyBindings bindings{};  // Bind
  bool yes = false;               // Answer
  friend bool operator==(const ReplayItem&, const ReplayItem&) = default;
};

struct Replay {
  uint32_t seed = 0;
  std::vector<ReplayItem> items;  // ticks never decrease
};

// A file that breaks the format. what() names the line: "line 7: unknown state 'jump'". Bytes of
// the file that are not printable ASCII are shown escaped ("\x1b"), so that a message never
// sends the file's control characters to the terminal.
class ReplayError : public std::runtime_error {
 public:
  ReplayError(int64_t line, const std::string& reason);
  int64_t line() const { return line_; }

 private:
  int64_t line_;
};

// Parses the text of a replay file. Throws ReplayError at the first line that breaks the format,
// or (line 0) for a text above kMaxReplayBytes; nothing of a refused file is used.
Replay ParseReplay(std::string_view text);

// Reads and parses a file. Throws ReplayError (line 0) when the path is not a regular file ("is
// a directory", "is not a regular file"), is above kMaxReplayBytes or cannot be read. Never
// waits for a writer: a named pipe is refused, not opened for reading.
Replay LoadReplay(const std::string& path);

// "up,down,b2" in the fixed order up, down, left, right, b1..b32; "-" for the empty set.
std::string FormatStates(const game::InputStates& states);

// One line without its line end: "12 K right,up", "500 click 300 220", "5000 end".
std::string FormatReplayItem(const ReplayItem& item);

// "left=h right=l jump=k crouch=j throw=z", as a `bind` line gives them.
std::string FormatBindings(const shell::KeyBindings& keys);

// The header line and the seed line, each ended by '\n'.
std::string FormatReplayHead(uint32_t seed);

// The whole file; ParseReplay(FormatReplay(r)) gives r back (line numbers aside).
std::string FormatReplay(const Replay& replay);

using game::EscapeBytes;

// The key name of a `key` line and back (`code` for ReplayKey::Other); Parse returns false for
// an unknown name.
std::string_view ReplayKeyName(ReplayKey key, uint8_t code = 0);
bool ParseReplayKey(std::string_view name, ReplayKey& key, uint8_t& code);

}  // namespace replay
