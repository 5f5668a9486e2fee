#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "level/data_paths.h"
#include "replay/command_line.h"
#include "shell/host.h"
#include "shell/settings.h"

// A run of the whole program driven by a replay file without a window, on a virtual clock (as
// fast as the machine goes).
namespace replay {

// No window: no event comes from it and no device is read there (a replay stands in for both),
// nothing to switch, boxes are not drawn and no press lands on one.
class HeadlessWindow final : public shell::EventSource,
                             public shell::InputDevices,
                             public shell::WindowControl {
 public:
  std::optional<shell::HostEvent> NextEvent(int64_t) override {
    return shell::HostEvent{shell::EventKind::Stop};
  }
  void Sample(game::InputStates&, game::InputStates&) override {}
  void ToggleFullScreen() override {}
  void ShowBox(shell::BoxKind, std::string_view, std::string_view) override {}
  void HideBox() override {}
  bool HitsBoxButton(int32_t, int32_t) const override { return false; }
};

// The whole program without a window and without an audio device, on the data and player's
// folders of `paths`, driven by the replay file. Values go to `out` one item a line, complaints to
// `err`. Returns the exit status: 0 for a finished run (also after the program quit), 1 when a
// screenshot or the recording could not be written, 2 for outputs that are not safe to write
// (output_paths.h: never inside the data or the player's folder) or an unreadable or malformed
// replay file.
// `settings`: what the run plays with before any `bind` line (HeadlessSettings() unless
// --settings names a file); a headless run never writes them.
int RunHeadless(const replay::HeadlessOptions& options, const level::DataPaths& paths,
                std::ostream& out, std::ostream& err,
                const shell::Settings& settings = shell::HeadlessSettings());

}  // namespace replay
