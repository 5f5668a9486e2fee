#include "replay/replay_keys.h"

#include <iterator>
#include <string_view>

#include "shell/settings.h"

namespace replay {

namespace {

// The `key` line names of the ReplayKey values before Other, in their order.
constexpr std::string_view kKeyNames[] = {"enter", "alt+enter", "esc", "space", "m"};

}  // namespace

std::string_view ReplayKeyName(ReplayKey key, uint8_t code) {
  if (key == ReplayKey::Other) {
    return shell::KeyToken(code);
  }
  return kKeyNames[static_cast<size_t>(key)];
}

bool ParseReplayKey(std::string_view name, ReplayKey& key, uint8_t& code) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i) {
    if (name == kKeyNames[i]) {
      key = static_cast<ReplayKey>(i);
      code = 0;
      return true;
    }
  }
  // "enter" and "esc" are named above; every other key name stands for its key.
  if (const std::optional<uint8_t> other = shell::KeyOfToken(name)) {
    key = ReplayKey::Other;
    code = *other;
    return true;
  }
  return false;
}

ReplayKeyCode KeyCodeOf(ReplayKey key, uint8_t otherCode) {
  for (const ReplayKeyCode& k : kReplayKeyCodes) {
    if (k.key == key) {
      return k;
    }
  }
  return {ReplayKey::Other, otherCode, false};  // every other ReplayKey has its row
}

std::optional<ReplayKey> ReplayKeyOf(uint16_t code, bool alt) {
  for (const ReplayKeyCode& k : kReplayKeyCodes) {
    if (k.code == code && (k.alt == alt || k.code != shell::kKeyEnter)) {
      return k.key;
    }
  }
  return std::nullopt;
}

}  // namespace replay
