#include "replay/headless.h"

#include <optional>
#include <ostream>

#include "present/presentation.h"
#include "replay/headless_output.h"
#include "replay/output_paths.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "replay/replay_driver.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "shell/timers.h"

namespace replay {

int RunHeadless(const shell::HeadlessOptions& options, const level::DataPaths& paths,
                std::ostream& out, std::ostream& err, const shell::Settings& settings) {
  if (!OutputsSafe(options, paths, err)) {
    return 2;
  }
  Replay replay;
  try {
    replay = LoadReplay(options.replayPath);
  } catch (const ReplayError& e) {
    err << "scrollin: " << EscapeBytes(options.replayPath) << ": " << e.what() << '\n';
    return 2;
  }

  std::optional<Recorder> recorder;
  if (!options.recordPath.empty()) {
    try {
      recorder.emplace(options.recordPath, replay.seed);
    } catch (const std::exception& e) {
      err << "scrollin: " << e.what() << '\n';
      return 2;
    }
  }
  VirtualClock clock;
  ReplayDriver driver(replay, options.ticks,
                      [&clock](int64_t deadline) -> std::optional<shell::HostEvent> {
                        clock.AdvanceTo(deadline);
                        return std::nullopt;
                      });
  HeadlessWindow window;
  ObserverFan observers;
  // No audio device: waiting sounds return at once.
  shell::Surroundings around{clock, driver, window, driver, &observers, paths, false};
  // --lang, else the language of a --settings file, else Czech: never the locale's.
  around.language = options.language.value_or(settings.language.value_or(present::Language::Czech));
  around.settings = settings;
  shell::Program program(around);
  const shell::Loop& loop = program.loop;
  const shell::TimerScheduler& timers = program.timers;
  const shell::Form1& form = program.form;
  driver.Attach(loop);
  HeadlessOutput output(options, out, err, loop, timers);
  observers.Add(output);
  if (recorder) {
    observers.Add(*recorder);
  }
  program.presentation.SetPlayObserver([&output](std::string_view name) { output.Sound(name); });
  program.presentation.SetPresentSink(
      [&output](const platform::Surface& surface) { output.Presented(surface); });
  driver.onBind = [&program, &recorder](const shell::KeyBindings& keys) {
    shell::Settings now = program.form.CurrentSettings();
    now.keys = keys;
    program.form.SetSettings(now);
    if (recorder) {
      recorder->KeysChanged(keys);
    }
  };
  output.Watch(form.State());
  if (recorder) {
    recorder->Attach(loop, program.form);
  }

  if (program.StartUp(replay.seed)) {
    program.loop.Run();
  }

  bool written = output.Finish();
  if (recorder && !recorder->Finish()) {
    err << "scrollin: the recording " << EscapeBytes(options.recordPath)
        << " could not be written completely\n";
    written = false;
  }
  output.Dump();
  out.flush();
  return written ? 0 : 1;
}

}  // namespace replay
