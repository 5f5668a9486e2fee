/*
 * Runs a window session with a replay harness between the window host and the game. The harness is
 * driven and its events, devices and observer are handed over before Start, and it is attached to
 * the game between Start and Run.
 */
#include "replay/window_replay.h"

#include <optional>
#include <ostream>

#include "platform/clock.h"
#include "replay/harness.h"
#include "replay/output_paths.h"
#include "shell/session.h"
#include "shell/window_host.h"

namespace replay {

int PlayInWindowWith(const replay::HeadlessOptions& options, const level::DataPaths& paths,
                     std::ostream& err, const std::filesystem::path& settingsFile) {
  if (!OutputsSafe(options, paths, err)) {
    return 2;
  }
  Harness harness;
  // Loaded before the session exists, so a bad replay file ends the run without opening a window.
  if (!harness.Load(options, platform::MillisecondsOfDay(), err)) {
    return 2;
  }
  try {
    shell::WindowSession session;
    if (!harness.Record(options, err)) {
      return 2;
    }
    shell::WindowHost& host = session.Host();
    // Time passes in the window; of its own events only the close box counts.
    harness.Drive(std::nullopt, [&host](int64_t deadline) -> std::optional<shell::HostEvent> {
      // An ignored event must not cut the wait short, so the host is asked again with the same
      // deadline until it is reached or the window closes.
      while (true) {
        std::optional<shell::HostEvent> event = host.NextEvent(deadline);
        if (!event || event->kind == shell::EventKind::Close ||
            event->kind == shell::EventKind::Stop) {
          return event;
        }
      }
    });
    shell::SessionOptions sessionOptions = shell::WindowOptionsFor(options, paths, settingsFile);
    sessionOptions.seed = harness.Seed();
    sessionOptions.events = &harness.Events(host);
    sessionOptions.devices = &harness.Devices(host);
    sessionOptions.observer = harness.Observer();
    session.Start(sessionOptions);
    harness.Attach(session.Game());
    session.Run();
    return harness.Finish(err) ? 0 : 1;
  } catch (const std::exception& e) {
    err << "scrollin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace replay
