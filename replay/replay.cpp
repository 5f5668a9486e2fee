/*
 * Turns the text of a replay into items and items back into text. Reading goes line by line: the
 * header and the seed stand at fixed lines, each later line is split into tokens, its second token
 * picks the kind, and a helper reads the arguments. The first fault throws and ends the reading.
 * Writing builds one line from one item, so a whole replay and a recording made line by line come
 * out alike. Both directions share the name tables here and keep no state between calls.
 */
#include "replay/replay.h"

#include <limits>
#include <optional>

#include "game/game_state.h"
#include "level/numbers.h"
#include "platform/os/files.h"

namespace replay {
namespace {

// The index is the bit of the state in game::InputStates, for ParseStates and FormatStates alike.
// A changed order would give the names in existing files another meaning without any error.
constexpr std::string_view kDirectionNames[] = {"up", "down", "left", "right"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Runs of blanks count as one separator and none makes an empty token: " 12  K up" gives 12, K and
// up, a blank line gives nothing. The tokens are views into `line`, so they hold only while its
// text does.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) {
      ++i;
    }
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) {
      ++i;
    }
    if (i > start) {
      tokens.push_back(line.substr(start, i - start));
    }
  }
  return tokens;
}

// A count (level::ParseDecimalCount) not above `max`, which T holds.
template <typename T>
bool ParseDecimal(std::string_view text, T max, T& value) {
  const std::optional<uint64_t> parsed = level::ParseDecimalCount(text, static_cast<uint64_t>(max));
  if (!parsed) {
    return false;
  }
  value = static_cast<T>(*parsed);
  return true;
}

std::string Quoted(std::string_view text) { return "'" + EscapeBytes(text) + "'"; }

// "b1".."b32" without leading zeros; returns the button number or 0.
int ButtonNumber(std::string_view name) {
  // Turning away a leading 0 keeps one spelling for each button, so b07 is refused, and leaves 0
  // free as the failure value, since b0 never parses. The limit refuses b33.
  if (name.size() < 2 || name[0] != 'b' || name[1] == '0') {
    return 0;
  }
  int k = 0;
  if (!ParseDecimal<int>(name.substr(1), 32, k)) {
    return 0;
  }
  return k;
}

game::InputStates ParseStates(std::string_view text, int64_t line) {
  game::InputStates states;
  if (text == "-") {
    return states;
  }
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view name =
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    // Caught for `up,,left` and also for `up,`, where the part after the last comma is empty.
    if (name.empty()) {
      throw ReplayError(line, "empty state name in " + Quoted(text));
    }
    int state = -1;
    for (int d = 0; d < 4; ++d) {
      if (name == kDirectionNames[d]) {
        state = d;
      }
    }
    if (state < 0) {
      int k = ButtonNumber(name);
      if (k == 0) {
        throw ReplayError(line,
                          "unknown state " + Quoted(name) +
                              " (states are up, down, left, right, b1 ... b32, or - for none)");
      }
      // FormatStates names bit s as button s - 3, so b1 has to land on bit 4, right after the four
      // directions, for a line to read back the same.
      state = game::StateButton(k);
    }
    states.set(static_cast<size_t>(state));
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  return states;
}

std::bitset<256> ParseKeys(std::string_view text, int64_t line) {
  std::bitset<256> keys;
  if (text == "-") {
    return keys;
  }
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view name =
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    const std::optional<uint8_t> code = shell::KeyOfToken(name);
    if (!code) {
      throw ReplayError(line, "unknown key " + Quoted(name) +
                                  " (key names such as a, 7, f5, kp4, left, space, or - for none)");
    }
    keys.set(*code);
    if (comma == std::string_view::npos) {
      return keys;
    }
    start = comma + 1;
  }
}

// The actions of a `bind` line, in the order of shell::Action.
constexpr std::string_view kActionNames[shell::kActionCount] = {"left", "right", "jump", "crouch",
                                                                "throw"};

// The five `action=key` pairs in the order of the actions, each key one a player can choose and
// no key twice.
shell::KeyBindings ParseBindings(const std::vector<std::string_view>& tokens, int64_t line) {
  shell::KeyBindings keys{};
  for (size_t a = 0; a < shell::kActionCount; ++a) {
    const std::string_view pair = tokens[2 + a];
    const std::string name = std::string(kActionNames[a]) + "=";
    // The order is fixed: with `right=l` in first place the prefix `left=` does not match and the
    // line is refused. A pair may be shorter than the prefix; substr then gives what there is and
    // the comparison fails.
    const std::optional<uint8_t> code = pair.substr(0, name.size()) == name
                                            ? shell::KeyOfToken(pair.substr(name.size()))
                                            : std::nullopt;
    if (!code || !shell::Bindable(*code)) {
      throw ReplayError(line,
                        Quoted(pair) + " is not '" + name + "KEY' with a key a player can choose");
    }
    for (size_t b = 0; b < a; ++b) {
      if (keys[b] == *code) {
        throw ReplayError(
            line, "the key " + Quoted(pair.substr(name.size())) + " is given to two actions");
      }
    }
    keys[a] = *code;
  }
  return keys;
}

// `count` leaves out the tick and the word, hence the 2: `12 mouse 3 4` has four tokens for a
// count of 2. The match is exact, so after this call tokens[2] up to tokens[count + 1] exist and a
// surplus word is refused.
void ExpectArguments(const std::vector<std::string_view>& tokens, size_t count, int64_t line,
                     std::string_view form) {
  if (tokens.size() != count + 2) {
    throw ReplayError(line, "expected 'T " + std::string(form) + "'");
  }
}

void ParsePixel(const std::vector<std::string_view>& tokens, int64_t line, ReplayItem& item) {
  if (!ParseDecimal<int32_t>(tokens[2], game::kScreenWidth - 1, item.x) ||
      !ParseDecimal<int32_t>(tokens[3], game::kScreenHeight - 1, item.y)) {
    // The limits come from the screen constants but the message spells them out, so the two have
    // to change together.
    throw ReplayError(line, "the point " + EscapeBytes(tokens[2]) + " " + EscapeBytes(tokens[3]) +
                                " is not a surface pixel (x 0 to 639, y 0 to 479)");
  }
}

// Needs at least one token; ParseReplay skips blank lines before the call. Fields that the kind
// does not use keep their defaults, so items compared with == do not differ by leftovers.
ReplayItem ParseItem(const std::vector<std::string_view>& tokens, int64_t line) {
  ReplayItem item;
  item.line = line;
  // The tick is unsigned, yet the limit is that of int64_t, so a tick of 2^63 or more is refused
  // here.
  if (!ParseDecimal<uint64_t>(tokens[0], std::numeric_limits<int64_t>::max(), item.tick)) {
    throw ReplayError(line, "the line must start with a tick number, not " + Quoted(tokens[0]));
  }
  if (tokens.size() < 2) {
    throw ReplayError(line, "nothing follows the tick number");
  }
  std::string_view word = tokens[1];
  if (word == "K" || word == "J") {
    ExpectArguments(tokens, 1, line, std::string(word) + " states");
    item.kind = word == "K" ? ReplayKind::Keyboard : ReplayKind::Joystick;
    item.states = ParseStates(tokens[2], line);
  } else if (word == "key") {
    ExpectArguments(tokens, 1, line, "key NAME");
    item.kind = ReplayKind::Key;
    if (!ParseReplayKey(tokens[2], item.key, item.code)) {
      throw ReplayError(line, "unknown key " + Quoted(tokens[2]) +
                                  " (keys are enter, alt+enter, esc, space, m, and key names "
                                  "such as a, 7, f5, kp4, left)");
    }
  } else if (word == "P") {
    ExpectArguments(tokens, 1, line, "P keys");
    item.kind = ReplayKind::Press;
    item.keys = ParseKeys(tokens[2], line);
  } else if (word == "bind") {
    ExpectArguments(tokens, shell::kActionCount, line,
                    "bind left=K right=K jump=K crouch=K throw=K");
    item.kind = ReplayKind::Bind;
    item.bindings = ParseBindings(tokens, line);
  } else if (word == "click" || word == "mouse") {
    ExpectArguments(tokens, 2, line, std::string(word) + " X Y");
    item.kind = word == "click" ? ReplayKind::Click : ReplayKind::Mouse;
    ParsePixel(tokens, line, item);
  } else if (word == "close") {
    ExpectArguments(tokens, 0, line, "close");
    item.kind = ReplayKind::Close;
  } else if (word == "answer") {
    ExpectArguments(tokens, 1, line, "answer yes|no");
    if (tokens[2] != "yes" && tokens[2] != "no") {
      throw ReplayError(line, "the answer is yes or no, not " + Quoted(tokens[2]));
    }
    item.kind = ReplayKind::Answer;
    item.yes = tokens[2] == "yes";
  } else if (word == "end") {
    ExpectArguments(tokens, 0, line, "end");
    item.kind = ReplayKind::End;
  } else {
    throw ReplayError(line,
                      "unknown item " + Quoted(word) +
                          " (items are K, J, P, key, bind, click, mouse, close, answer, end)");
  }
  return item;
}

ReplayError TooLarge() {
  return ReplayError(
      0, "larger than " + std::to_string(kMaxReplayBytes) + " bytes, too large for a replay");
}

}  // namespace

ReplayError::ReplayError(int64_t line, const std::string& reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason),
      line_(line) {}

Replay ParseReplay(std::string_view text) {
  if (text.size() > kMaxReplayBytes) {
    throw TooLarge();
  }
  Replay replay;
  // 64 bits: a file of more than 2^31 empty lines must not wrap the count.
  int64_t line = 0;
  uint64_t lastTick = 0;
  size_t pos = 0;
  // The second condition forces two rounds, so that an empty text still reaches the header check
  // and a text with the header alone still reaches the seed check. In such a round `pos` equals
  // the size, which substr accepts, and the line is empty.
  while (pos < text.size() || line < 2) {
    size_t eol = text.find('\n', pos);
    std::string_view raw = text.substr(pos, eol == std::string_view::npos ? text.npos : eol - pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    ++line;
    // Files edited on Windows keep working.
    if (!raw.empty() && raw.back() == '\r') {
      raw.remove_suffix(1);
    }
    if (line == 1) {
      if (raw != kReplayHeader) {
        throw ReplayError(line, "the file must start with '" + std::string(kReplayHeader) + "'");
      }
      continue;
    }
    std::vector<std::string_view> tokens = Tokens(raw);
    if (line == 2) {
      if (tokens.size() != 2 || tokens[0] != "seed" ||
          !ParseDecimal<uint32_t>(tokens[1], std::numeric_limits<uint32_t>::max(), replay.seed)) {
        throw ReplayError(line, "expected 'seed N' with N a whole number from 0 to 4294967295");
      }
      continue;
    }
    // A comment takes a whole line, with blanks allowed before the `#`. After an item it is not
    // one: `12 end # x` has too many tokens and is refused.
    if (tokens.empty() || tokens[0].front() == '#') {
      continue;
    }
    ReplayItem item = ParseItem(tokens, line);
    // Equal ticks are allowed and keep their order in the file, so several inputs can come before
    // the same tick. ReplayDriver looks only at the next item and relies on this order.
    if (item.tick < lastTick) {
      throw ReplayError(line, "tick " + std::to_string(item.tick) + " comes after tick " +
                                  std::to_string(lastTick) + "; ticks must never decrease");
    }
    lastTick = item.tick;
    // An `end` item does not stop the reading; lines after it are still checked and kept, and it
    // is ReplayDriver that stops there.
    replay.items.push_back(item);
  }
  return replay;
}

Replay LoadReplay(const std::string& path) {
  // Only a regular file is read: a named pipe without a writer cannot hang the start.
  platform::FileText read =
      platform::ReadRegularFile(platform::PathFromUtf8(path), kMaxReplayBytes);
  switch (read.fault) {
    case platform::ReadFault::None:
      break;
    case platform::ReadFault::Folder:
      throw ReplayError(0, "is a directory");
    case platform::ReadFault::NotRegular:
      throw ReplayError(0, "is not a regular file");
    case platform::ReadFault::TooLarge:
      throw TooLarge();
    case platform::ReadFault::Missing:
      throw ReplayError(0, "cannot be read: No such file or directory");
    case platform::ReadFault::Unreadable:
      throw ReplayError(0, "cannot be read: " + read.error);
  }
  const std::string& text = read.text;
  return ParseReplay(text);
}

// Goes through the bits from the lowest, so equal sets give equal text in whatever order the names
// were read. Bits 1 and 5 give `down,b2`.
std::string FormatStates(const game::InputStates& states) {
  std::string text;
  for (size_t s = 0; s < states.size(); ++s) {
    if (!states.test(s)) {
      continue;
    }
    if (!text.empty()) {
      text += ',';
    }
    if (s < 4) {
      text += kDirectionNames[s];
    } else {
      text += 'b' + std::to_string(s - 3);
    }
  }
  return text.empty() ? "-" : text;
}

// The words have to match those ParseItem tests; a new kind needs its branch in both. The result
// has no line end, which the callers add.
std::string FormatReplayItem(const ReplayItem& item) {
  std::string line = std::to_string(item.tick) + ' ';
  switch (item.kind) {
    case ReplayKind::Keyboard:
      return line + "K " + FormatStates(item.states);
    case ReplayKind::Joystick:
      return line + "J " + FormatStates(item.states);
    case ReplayKind::Key:
      return line + "key " + std::string(ReplayKeyName(item.key, item.code));
    case ReplayKind::Press: {
      std::string keys;
      for (size_t code = 0; code < item.keys.size(); ++code) {
        // A key without a name is left out, since the file could not express it. A set of such
        // keys alone is written as `-`.
        if (item.keys.test(code) && !shell::KeyToken(static_cast<uint8_t>(code)).empty()) {
          keys += keys.empty() ? "" : ",";
          keys += shell::KeyToken(static_cast<uint8_t>(code));
        }
      }
      return line + "P " + (keys.empty() ? std::string("-") : keys);
    }
    case ReplayKind::Bind:
      return line + "bind " + FormatBindings(item.bindings);
    case ReplayKind::Click:
      return line + "click " + std::to_string(item.x) + ' ' + std::to_string(item.y);
    case ReplayKind::Mouse:
      return line + "mouse " + std::to_string(item.x) + ' ' + std::to_string(item.y);
    case ReplayKind::Close:
      return line + "close";
    case ReplayKind::Answer:
      return line + (item.yes ? "answer yes" : "answer no");
    case ReplayKind::End:
      return line + "end";
  }
  return line + "end";
}

std::string FormatBindings(const shell::KeyBindings& keys) {
  std::string text;
  for (size_t a = 0; a < shell::kActionCount; ++a) {
    text += a == 0 ? "" : " ";
    text += kActionNames[a];
    text += '=';
    text += shell::KeyToken(keys[a]);
  }
  return text;
}

std::string FormatReplayHead(uint32_t seed) {
  return std::string(kReplayHeader) + "\nseed " + std::to_string(seed) + '\n';
}

// Adds no `end` of its own: the text closes with whatever item comes last.
std::string FormatReplay(const Replay& replay) {
  std::string text = FormatReplayHead(replay.seed);
  for (const ReplayItem& item : replay.items) {
    text += FormatReplayItem(item);
    text += '\n';
  }
  return text;
}

}  // namespace replay
