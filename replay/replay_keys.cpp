#include "replay/replay_keys.h"

namespace replay {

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
