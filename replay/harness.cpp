/*
 * Fits an optional replay and an optional recording onto a program. Load settles the seed that
 * Record hands to the recorder, so it goes first. Events and Devices choose the replay's driver
 * only once Drive has built it, and Observer includes the recorder only after Record. Attach then
 * ties both to the program, and Finish reports whether the recording is complete.
 */
#include "replay/harness.h"

#include <exception>
#include <ostream>
#include <utility>

#include "game/printable.h"
#include "shell/program.h"

namespace replay {

bool Harness::Load(const replay::HeadlessOptions& options, uint32_t seedWithoutReplay,
                   std::ostream& err) {
  seed_ = seedWithoutReplay;
  if (!options.replayPath.empty()) {
    try {
      replay_ = LoadReplay(options.replayPath);
    } catch (const ReplayError& e) {
      err << "scrollin: " << game::EscapeControls(options.replayPath) << ": " << e.what() << '\n';
      return false;
    }
    seed_ = replay_->seed;
  }
  return true;
}

bool Harness::Record(const replay::HeadlessOptions& options, std::ostream& err) {
  if (!options.recordPath.empty()) {
    try {
      recorder_.emplace(options.recordPath, seed_);
    } catch (const std::exception& e) {
      err << "scrollin: " << e.what() << '\n';
      return false;
    }
    recordPath_ = options.recordPath;
  }
  return true;
}

void Harness::Drive(std::optional<uint64_t> tickLimit, ReplayDriver::Waiter wait) {
  if (replay_) {
    driver_.emplace(*replay_, tickLimit, std::move(wait));
  }
}

shell::EventSource& Harness::Events(shell::EventSource& own) {
  return driver_ ? static_cast<shell::EventSource&>(*driver_) : own;
}

shell::InputDevices& Harness::Devices(shell::InputDevices& own) {
  return driver_ ? static_cast<shell::InputDevices&>(*driver_) : own;
}

// Each call adds to the same fan, so a second one would double the notifications.
shell::LoopObserver* Harness::Observer(shell::LoopObserver* first) {
  if (first != nullptr) {
    observers_.Add(*first);
  }
  if (recorder_) {
    observers_.Add(*recorder_);
  }
  return &observers_;
}

void Harness::Attach(shell::Program& program) {
  if (driver_) {
    driver_->Attach(program.loop);
    // The callback holds this and program by reference, so both must outlive its use. It starts
    // from the current settings so that only the keys change.
    driver_->onBind = [this, &program](const shell::KeyBindings& keys) {
      shell::Settings now = program.form.CurrentSettings();
      now.keys = keys;
      program.form.SetSettings(now);
      if (recorder_) {
        recorder_->KeysChanged(keys);
      }
    };
  }
  if (recorder_) {
    recorder_->Attach(program.loop, program.form);
  }
}

bool Harness::Finish(std::ostream& err) {
  // Without a recorder there is nothing to finish, which counts as success.
  if (recorder_ && !recorder_->Finish()) {
    err << "scrollin: the recording " << game::EscapeControls(recordPath_)
        << " could not be written completely\n";
    return false;
  }
  return true;
}

}  // namespace replay
