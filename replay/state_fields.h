#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/services.h"

// Every field of the game state by its own name, as text: the values of a headless run's trace
// and dump. Integers in decimal, Booleans 0 or 1, doubles with 17 significant digits, text as it
// is, TRect "l,t,r,b", TPoint "x,y", PlatformSpan "X,Y,X2". The three timers read as 0 or 1.
namespace replay {

// One traced value: a scalar field ("PlayerY"), one element of an array field ("Birds[3]") or a
// timer ("DXTimer1", "MenuTimer", "timer1").
class TraceField {
 public:
  // Throws std::invalid_argument naming `name` when it is none of the above or its index lies
  // outside the array.
  explicit TraceField(std::string_view name);

  const std::string& name() const { return name_; }
  std::string Value(const game::GameState& state, const game::Timers& timers) const;

 private:
  std::string name_;
  int field_;  // index into the field table, or -1 - timer for a timer
  int index_;  // array element; 0 for scalars
};

// "PlayerY,Birds[3],timer1" -> the fields in that order. Throws std::invalid_argument for an
// empty list, an empty name or an unknown field.
std::vector<TraceField> ParseTraceFields(std::string_view list);

// Every field of the record, one "Name=value" line each in the record's order (arrays one line
// per element, "Name[i]=value"), then "DXTimer1=", "MenuTimer=" and "timer1=". No line ends.
std::vector<std::string> DumpLines(const game::GameState& state, const game::Timers& timers);

}  // namespace replay
