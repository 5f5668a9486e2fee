#include "replay/window_replay.h"

#include <optional>
#include <ostream>

#include "platform/clock.h"
#include "replay/output_paths.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "replay/replay_driver.h"
#include "shell/form1.h"
#include "shell/session.h"
#include "shell/window_host.h"

namespace replay {

int PlayInWindowWith(const shell::HeadlessOptions& options, const level::DataPaths& paths,
                     std::ostream& err, const std::filesystem::path& settingsFile) {
  if (!OutputsSafe(options, paths, err)) {
    return 2;
  }
  std::optional<Replay> replay;
  if (!options.replayPath.empty()) {
    try {
      replay = LoadReplay(options.replayPath);
    } catch (const ReplayError& e) {
      err << "scrollin: " << EscapeBytes(options.replayPath) << ": " << e.what() << '\n';
      return 2;
    }
  }
  try {
    shell::WindowSession session;
    shell::WindowHost& host = session.Host();
    shell::SessionOptions sessionOptions = shell::WindowOptionsFor(options, paths, settingsFile);
    sessionOptions.seed = replay ? replay->seed : platform::MillisecondsOfDay();
    std::optional<ReplayDriver> driver;
    if (replay) {
      // Time passes in the window; of its own events only the close box counts.
      driver.emplace(*replay, std::nullopt,
                     [&host](int64_t deadline) -> std::optional<shell::HostEvent> {
                       while (true) {
                         std::optional<shell::HostEvent> event = host.NextEvent(deadline);
                         if (!event || event->kind == shell::EventKind::Close ||
                             event->kind == shell::EventKind::Stop) {
                           return event;
                         }
                       }
                     });
      sessionOptions.events = &*driver;
      sessionOptions.devices = &*driver;
    }
    std::optional<Recorder> recorder;
    if (!options.recordPath.empty()) {
      try {
        recorder.emplace(options.recordPath, *sessionOptions.seed);
      } catch (const std::exception& e) {
        err << "scrollin: " << e.what() << '\n';
        return 2;
      }
      sessionOptions.observer = &*recorder;
    }
    session.Start(sessionOptions);
    if (driver) {
      driver->Attach(session.GetLoop());
      driver->onBind = [&session](const shell::KeyBindings& keys) {
        shell::Settings now = session.Form().CurrentSettings();
        now.keys = keys;
        session.Form().SetSettings(now);
      };
    }
    if (recorder) {
      recorder->Attach(session.GetLoop(), session.Form());
    }
    session.Run();
    if (recorder && !recorder->Finish()) {
      err << "scrollin: the recording " << EscapeBytes(options.recordPath)
          << " could not be written completely\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    err << "scrollin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace replay
