#pragma once

#include <cstdint>
#include <optional>

#include "replay/replay.h"
#include "shell/host.h"

// The key events of the window that a replay's `key` lines stand for: one table, read one way
// by the replay driver and the other way by the recorder. Only these keys act, so a recording
// writes no other key.
namespace replay {

struct ReplayKeyCode {
  ReplayKey key;
  uint16_t code;  // virtual-key code
  bool alt;
};
inline constexpr ReplayKeyCode kReplayKeyCodes[] = {
    {ReplayKey::Enter, shell::kKeyEnter, false}, {ReplayKey::AltEnter, shell::kKeyEnter, true},
    {ReplayKey::Esc, shell::kKeyEsc, false},     {ReplayKey::Space, shell::kKeySpace, false},
    {ReplayKey::M, shell::kKeyM, false},
};

// The key event a `key` line stands for; `otherCode` is the key of a ReplayKey::Other line (a
// key the settings screen waits for).
ReplayKeyCode KeyCodeOf(ReplayKey key, uint8_t otherCode);
// The `key` line a key-down event is written as; none for a key that does nothing. Alt counts only
// with Enter, as in the key handler.
std::optional<ReplayKey> ReplayKeyOf(uint16_t code, bool alt);

}  // namespace replay
