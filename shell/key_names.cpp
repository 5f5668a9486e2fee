/*
 * Gives key codes their tokens and labels and applies the player's choice of keys. The token table
 * decides what counts as a key: a code with an empty token has no label, is found by no lookup and
 * cannot be bound. Bind changes the player's set, and AssignmentsOf lays that set over kAssigns to
 * make the table StatesOfKeys takes.
 */
#include "shell/settings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

// The keys a player may choose: their tokens in settings.ini and replays, their labels on the
// settings screen, and which stay fixed.
namespace shell {
namespace {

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

// The arrows, Space, Enter and keypad 2, 4, 6 and 8 also sit in the later slots of kAssigns, which
// AssignmentsOf leaves alone, so binding one could make it set two states.
constexpr uint8_t kFixedKeys[] = {13, 27, 32, 37, 38, 39, 40, 98, 100, 102, 104, 'M', 'X', 113};

// Tokens of letters, digits, the keypad's digits and the function keys, made
// once.
const std::array<std::string, 256>& MadeTokens() {
  // Static, so the views KeyToken returns stay valid after the call.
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

}  // namespace

KeyAssignments AssignmentsOf(const KeyBindings& keys) {
  KeyAssignments assigns = kAssigns;
  for (size_t a = 0; a < kActionCount; ++a) {
    assigns[kActions[a].state][0] = keys[a];
  }
  return assigns;
}

std::string_view KeyToken(uint8_t code) { return MadeTokens()[code]; }

std::optional<uint8_t> KeyOfToken(std::string_view token) {
  // Codes without a name hold empty strings, so an empty token would match code 0.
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

// Swaps instead of leaving a duplicate: with 90 and 65 on two actions, binding 65 to the first
// leaves 65 and 90. The search has to run before keys[a] is overwritten, because the other action
// takes the old key from there.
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
