/*
 * Runs the whole program from start-up to exit status without a window, by wiring a replay, a
 * virtual clock and an output writer into it. The outputs are checked before Record can create a
 * file, and the harness, clock, window and output are declared before the program, so they outlive
 * it.
 */
#include "replay/headless.h"

#include <optional>
#include <ostream>

#include "replay/harness.h"
#include "replay/headless_output.h"
#include "replay/output_paths.h"
#include "replay/replay_driver.h"
#include "shell/program.h"

namespace replay {

int RunHeadless(const replay::HeadlessOptions& options, const level::DataPaths& paths,
                std::ostream& out, std::ostream& err, const shell::Settings& settings) {
  if (!OutputsSafe(options, paths, err)) {
    return 2;
  }
  Harness harness;
  if (!harness.Load(options, 0, err) || !harness.Record(options, err)) {
    return 2;
  }
  VirtualClock clock;
  harness.Drive(options.ticks, [&clock](int64_t deadline) -> std::optional<shell::HostEvent> {
    // Nothing sleeps: the clock jumps straight to the deadline, and no event is returned because
    // the input comes from the replay.
    clock.AdvanceTo(deadline);
    return std::nullopt;
  });
  HeadlessWindow window;
  HeadlessOutput output(options, out, err);
  shell::Surroundings around{
      clock, harness.Events(window),  window, harness.Devices(window), harness.Observer(&output),
      paths, shell::AudioStart::Never};
  // --lang, else the language of a --settings file, else Czech: never the locale's.
  around.language = options.language.value_or(settings.language.value_or(present::Language::Czech));
  around.settings = settings;
  around.present = [&output](const platform::Surface& surface) { output.Presented(surface); };
  around.played = [&output](std::string_view name) { output.Sound(name); };
  shell::Program program(around);
  harness.Attach(program);
  output.Watch(program.loop, program.timers, program.form.State());

  // A failed start-up skips the loop but still reaches the finishing steps below.
  if (program.StartUp(harness.Seed())) {
    program.loop.Run();
  }

  bool written = output.Finish();
  // The call stands on the left of && so that the recording is ended even when a screenshot has
  // failed.
  written = harness.Finish(err) && written;
  output.Dump();
  out.flush();
  return written ? 0 : 1;
}

}  // namespace replay
