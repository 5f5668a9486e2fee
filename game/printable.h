#pragma once

#include <string>
#include <string_view>

namespace game {

// The text with every byte outside printable ASCII, and the backslash, written as "\xHH". Replay
// tokens and arguments pass through it on their way into a message: what a file or a command
// line holds never reaches a terminal as control characters, and the message can be read back
// byte for byte.
std::string EscapeBytes(std::string_view text);

// The text as a message shows a path or a line of the game's own: control characters (C0, DEL,
// C1) and bytes that are not well-formed UTF-8 written as "\xHH", everything else as it is, the
// backslash of a Windows path and letters like "á" included. Escaping twice changes nothing.
std::string EscapeControls(std::string_view text);

}  // namespace game
