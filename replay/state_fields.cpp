/*
 * Turns fields of the game state and the timers into text through one constant table, kFields,
 * whose entries pair a name with an element count and a function that reads the member. A
 * TraceField resolves its name once, when built, to a table index or a negative timer code, so
 * reading a value needs no name lookup. DumpLines walks the same table, so a trace and a dump
 * print a field alike. The state and timers are passed in for each read, and nothing is kept here
 * between reads.
 */
#include "replay/state_fields.h"
#include "game/printable.h"

#include <array>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace replay {
namespace {

using game::GameState;

// The member's type picks the overload. A type without its own may be promoted, as int16_t is to
// int32_t, or fail to compile as ambiguous, as int64_t does.
std::string Text(bool v) { return v ? "1" : "0"; }
std::string Text(uint8_t v) { return std::to_string(static_cast<unsigned>(v)); }
std::string Text(int32_t v) { return std::to_string(v); }
std::string Text(uint32_t v) { return std::to_string(v); }
std::string Text(const std::string& v) { return v; }

// Seventeen significant digits tell any two doubles apart, so 0.1 prints as 0.10000000000000001.
// The longest result, with sign, point and a three-digit exponent, is 24 characters and fits the
// buffer.
std::string Text(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Text(const game::TRect& r) {
  return Text(r.left) + ',' + Text(r.top) + ',' + Text(r.right) + ',' + Text(r.bottom);
}
std::string Text(const game::TPoint& p) { return Text(p.x) + ',' + Text(p.y); }
std::string Text(const game::PlatformSpan& p) {
  return Text(p.X) + ',' + Text(p.Y) + ',' + Text(p.X2);
}

// Gives 0 for whatever is not a std::array, built-in arrays included, so 0 doubles as the mark of
// a scalar.
template <typename T>
struct ArraySize : std::integral_constant<int, 0> {};
template <typename T, size_t N>
struct ArraySize<std::array<T, N>> : std::integral_constant<int, static_cast<int>(N)> {};

// A plain function pointer gives members of different types one signature and lets the table be
// constexpr.
struct FieldEntry {
  std::string_view name;
  int count;  // elements of an array field; 0 for a scalar
  std::string (*text)(const GameState&, int);
};

// One instance per member. The Text overloads must stand above this template, because ordinary
// lookup for built-in types does not see later ones. The index is not checked here; callers keep
// it below the entry's count, and scalars ignore it.
template <auto Member>
std::string MemberText(const GameState& s, int index) {
  const auto& value = s.*Member;
  // The branch not taken is discarded at compile time; a scalar could not be subscripted. The
  // cvref is stripped because ArraySize matches the bare array type only.
  if constexpr (ArraySize<std::remove_cvref_t<decltype(value)>>::value > 0) {
    return Text(value[static_cast<size_t>(index)]);
  } else {
    return Text(value);
  }
}

template <auto Member>
constexpr FieldEntry Field(std::string_view name) {
  using Value = std::remove_cvref_t<decltype(std::declval<const GameState&>().*Member)>;
  return {name, ArraySize<Value>::value, &MemberText<Member>};
}

// The name is spelled once, so a field can never be listed under another name.
#define SCROLLIN_FIELD(member) Field<&GameState::member>(#member)

// In the record's order, which is the order of the dump.
constexpr FieldEntry kFields[] = {
    SCROLLIN_FIELD(Level),
    SCROLLIN_FIELD(LevelCounter),
    SCROLLIN_FIELD(LevelDone),
    SCROLLIN_FIELD(Score),
    SCROLLIN_FIELD(Health),
    SCROLLIN_FIELD(Ammo),
    SCROLLIN_FIELD(BirdCount),
    SCROLLIN_FIELD(Dead),
    SCROLLIN_FIELD(DeathSoundPlayed),
    SCROLLIN_FIELD(RestartTicks),
    SCROLLIN_FIELD(MenuStart),
    SCROLLIN_FIELD(FrameCount),
    SCROLLIN_FIELD(PlayerX),
    SCROLLIN_FIELD(PlayerY),
    SCROLLIN_FIELD(PlayerSprite),
    SCROLLIN_FIELD(PlayerFrame),
    SCROLLIN_FIELD(LeftFoot),
    SCROLLIN_FIELD(RightFoot),
    SCROLLIN_FIELD(GripPoint),
    SCROLLIN_FIELD(PlayerBox),
    SCROLLIN_FIELD(Jumping),
    SCROLLIN_FIELD(JumpFalling),
    SCROLLIN_FIELD(JumpLength),
    SCROLLIN_FIELD(JumpTick),
    SCROLLIN_FIELD(VerticalSpeed),
    SCROLLIN_FIELD(JumpSpeed),
    SCROLLIN_FIELD(ScrollX),
    SCROLLIN_FIELD(BackdropX),
    SCROLLIN_FIELD(BackdropSurface),
    SCROLLIN_FIELD(CloudX),
    SCROLLIN_FIELD(BlinkPhase),
    SCROLLIN_FIELD(ScreenRect),
    SCROLLIN_FIELD(HealthBar),
    SCROLLIN_FIELD(Platforms),
    SCROLLIN_FIELD(PlatformRects),
    SCROLLIN_FIELD(GiftRects),
    SCROLLIN_FIELD(GiftPresent),
    SCROLLIN_FIELD(SwingOffset),
    SCROLLIN_FIELD(SwingBack),
    SCROLLIN_FIELD(StartPad),
    SCROLLIN_FIELD(FinishPad),
    SCROLLIN_FIELD(Birds),
    SCROLLIN_FIELD(BirdHitPoints),
    SCROLLIN_FIELD(ShotReady),
    SCROLLIN_FIELD(ShotX),
    SCROLLIN_FIELD(ShotY),
    SCROLLIN_FIELD(ShotBox),
    SCROLLIN_FIELD(BloodActive),
    SCROLLIN_FIELD(BloodX),
    SCROLLIN_FIELD(BloodY),
    SCROLLIN_FIELD(BloodFrame),
    SCROLLIN_FIELD(MenuCursorY),
    SCROLLIN_FIELD(MenuDelay),
    SCROLLIN_FIELD(MenuItemRects),
    SCROLLIN_FIELD(SnowHead),
    SCROLLIN_FIELD(Flakes),
    SCROLLIN_FIELD(FlakeSpeed),
    SCROLLIN_FIELD(FlakeKind),
    SCROLLIN_FIELD(AmmoIconX),
    SCROLLIN_FIELD(WalkStep),
    SCROLLIN_FIELD(ShotStep),
};

#undef SCROLLIN_FIELD

// Returns the exception and leaves the throw to the caller.
std::invalid_argument Unknown(std::string_view name, const std::string& why) {
  return std::invalid_argument("unknown trace field '" + game::EscapeBytes(name) + "'" + why);
}

// "[12]" -> 12: decimal digits without a leading zero (other than "0" itself), below count.
bool ParseIndex(std::string_view text, int count, int& index) {
  // The shortest valid text is "[0]". An empty subscript fails here too, which is how an array
  // named without an element is refused.
  if (text.size() < 3 || text.front() != '[' || text.back() != ']') {
    return false;
  }
  std::string_view digits = text.substr(1, text.size() - 2);
  if (digits.size() > 1 && digits.front() == '0') {
    return false;
  }
  int value = 0;
  for (char c : digits) {
    // Testing value before it grows keeps a long number from overflowing: with count 5, "[12345]"
    // reaches 12 and stops at the digit 3.
    if (c < '0' || c > '9' || value >= count) {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  // The loop does not test the value made by the last digit: with count 10, "[12]" leaves it
  // holding 12. A refused text leaves index unchanged.
  if (value >= count) {
    return false;
  }
  index = value;
  return true;
}

}  // namespace

TraceField::TraceField(std::string_view name) : name_(name), field_(0), index_(0) {
  for (size_t t = 0; t < std::size(game::kTimerIds); ++t) {
    if (name == game::TimerName(game::kTimerIds[t])) {
      // Timers take the negative numbers, 0 becoming -1 and 1 becoming -2, so they never meet a
      // table index, which starts at 0.
      field_ = -1 - static_cast<int>(t);
      return;
    }
  }
  // Without a bracket, find gives npos and base is the whole name with an empty subscript;
  // "Birds[3]" splits into "Birds" and "[3]".
  std::string_view base = name.substr(0, name.find('['));
  std::string_view subscript = name.substr(base.size());
  for (size_t f = 0; f < std::size(kFields); ++f) {
    const FieldEntry& entry = kFields[f];
    if (entry.name != base) {
      continue;
    }
    field_ = static_cast<int>(f);
    if (entry.count == 0) {
      if (!subscript.empty()) {
        throw Unknown(name, ": " + std::string(base) + " is not an array");
      }
      return;
    }
    if (!ParseIndex(subscript, entry.count, index_)) {
      throw Unknown(name, ": name one element, " + std::string(base) + "[0] to " +
                              std::string(base) + "[" + std::to_string(entry.count - 1) + "]");
    }
    return;
  }
  throw Unknown(name, "");
}

std::string TraceField::Value(const GameState& state, const game::Timers& timers) const {
  if (field_ < 0) {
    // Undoes the constructor's coding: -3 gives timer index 2.
    return timers.Enabled(game::kTimerIds[static_cast<size_t>(-1 - field_)]) ? "1" : "0";
  }
  return kFields[static_cast<size_t>(field_)].text(state, index_);
}

std::vector<TraceField> ParseTraceFields(std::string_view list) {
  std::vector<TraceField> fields;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    std::string_view name =
        list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
    // A trailing comma ends up here as well: start then equals the list's length, where substr
    // still gives an empty view.
    if (name.empty()) {
      throw std::invalid_argument("empty field name in the trace list '" + game::EscapeBytes(list) +
                                  "'");
    }
    fields.emplace_back(name);
    if (comma == std::string_view::npos) {
      return fields;
    }
    start = comma + 1;
  }
}

std::vector<std::string> DumpLines(const GameState& state, const game::Timers& timers) {
  std::vector<std::string> lines;
  for (const FieldEntry& entry : kFields) {
    if (entry.count == 0) {
      // The 0 is a placeholder that a scalar's reader ignores.
      lines.push_back(std::string(entry.name) + '=' + entry.text(state, 0));
      continue;
    }
    for (int i = 0; i < entry.count; ++i) {
      lines.push_back(std::string(entry.name) + '[' + std::to_string(i) +
                      "]=" + entry.text(state, i));
    }
  }
  for (const game::TimerId timer : game::kTimerIds) {
    lines.push_back(std::string(game::TimerName(timer)) + '=' +
                    (timers.Enabled(timer) ? "1" : "0"));
  }
  return lines;
}

}  // namespace replay
