#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/services.h"
#include "platform/png.h"
#include "replay/command_line.h"
#include "shell/host.h"

namespace platform {
class Surface;
}
namespace shell {
class Loop;
}

// What a headless run writes for the one who runs it: the trace after every tick, the events as
// they happen, the screenshots when their tick has run, the dump at the end.
namespace replay {

// Hands every notification to several observers in order.
class ObserverFan final : public shell::LoopObserver {
 public:
  void Add(shell::LoopObserver& observer) { observers_.push_back(&observer); }

  void BeforeTick(game::TimerId timer, uint64_t tick) override;
  void AfterTick(game::TimerId timer, uint64_t tick) override;
  void OnEvent(const shell::HostEvent& event) override;
  void OnBoxOpened(shell::BoxKind kind, std::string_view text) override;
  void OnBoxClosed(shell::BoxKind kind) override;
  void OnBoxAnswered(bool yes) override;
  void OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) override;
  void OnQuit() override;

 private:
  std::vector<shell::LoopObserver*> observers_;
};

// Writes what `options` ask for: values to `out`, one item a line, complaints to `err`. All
// referred to outlives it.
class HeadlessOutput final : public shell::LoopObserver {
 public:
  HeadlessOutput(const replay::HeadlessOptions& options, std::ostream& out, std::ostream& err);

  // The loop whose ticks number the lines, and the timers and state the trace and the dump read;
  // before the first tick.
  void Watch(const shell::Loop& loop, const game::Timers& timers, const game::GameState& state);

  void BeforeTick(game::TimerId, uint64_t tick) override { running_.push_back(tick); }
  void AfterTick(game::TimerId timer, uint64_t tick) override;
  void OnBoxOpened(shell::BoxKind kind, std::string_view text) override;
  void OnQuit() override;

  void Sound(std::string_view name) { Event("sound ", name); }

  // The picture just presented; kept only while a screenshot still waits for its tick.
  void Presented(const platform::Surface& surface);

  // Reports the screenshots whose tick never came. True when every screenshot was written.
  bool Finish();

  // Every field of the watched state, when --dump asks for it.
  void Dump();

 private:
  uint64_t Now() const;
  void Event(std::string_view what, std::string_view text);
  void Save(const replay::Screenshot& shot);

  const replay::HeadlessOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  const shell::Loop* loop_ = nullptr;
  const game::Timers* timers_ = nullptr;
  const game::GameState* state_ = nullptr;
  std::vector<replay::Screenshot> pending_;  // by tick
  std::vector<uint64_t> running_;            // ticks under way, innermost last
  platform::RgbImage picture_;
  std::string line_;
  bool quit_ = false;
  bool ok_ = true;
};

}  // namespace replay
