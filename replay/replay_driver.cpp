/*
 * Feeds a replay to a running loop in place of a player. NextEvent walks the items forward by
 * `next_` as their ticks come due: window input is returned as an event, while changed keyboard
 * and controller sets are only stored until Sample hands them out. A due item that cannot act
 * under an open box first has the box closed. Once a stop is given, each later call gives it
 * again.
 */
#include "replay/replay_driver.h"

#include <utility>

#include "platform/input_devices.h"
#include "replay/replay_keys.h"

namespace replay {

namespace {

shell::HostEvent EventOf(const ReplayItem& item) {
  shell::HostEvent event;
  switch (item.kind) {
    case ReplayKind::Key: {
      const ReplayKeyCode k = KeyCodeOf(item.key, item.code);
      event.kind = shell::EventKind::KeyDown;
      event.key = k.code;
      event.alt = k.alt;
      break;
    }
    case ReplayKind::Click:
      event.kind = shell::EventKind::MouseDown;
      event.x = item.x;
      event.y = item.y;
      break;
    case ReplayKind::Mouse:
      event.kind = shell::EventKind::MouseMove;
      event.x = item.x;
      event.y = item.y;
      break;
    case ReplayKind::Close:
      event.kind = shell::EventKind::CloseBox;
      break;
    case ReplayKind::Answer:
      event.kind = shell::EventKind::Answer;
      event.key = item.yes ? 1 : 0;
      break;
    default:
      event.kind = shell::EventKind::Stop;
      break;
  }
  return event;
}

shell::HostEvent CloseBoxEvent() {
  shell::HostEvent event;
  event.kind = shell::EventKind::CloseBox;
  return event;
}

}  // namespace

ReplayDriver::ReplayDriver(const Replay& replay, std::optional<uint64_t> tickLimit, Waiter wait)
    : replay_(replay), tickLimit_(tickLimit), wait_(std::move(wait)) {}

std::optional<shell::HostEvent> ReplayDriver::Stop() {
  stopped_ = true;
  shell::HostEvent event;
  event.kind = shell::EventKind::Stop;
  return event;
}

std::optional<shell::HostEvent> ReplayDriver::NextEvent(int64_t deadlineMs) {
  if (stopped_) {
    return Stop();
  }
  const uint64_t ticksRun = loop_ != nullptr ? loop_->TicksRun() : 0;
  const bool boxOpen = loop_ != nullptr && loop_->BoxOpen();
  // Tested before any item, so lines due at the limit are not played; a limit of 0 stops before
  // the first tick.
  if (tickLimit_ && ticksRun >= *tickLimit_) {
    return Stop();
  }
  const std::vector<ReplayItem>& items = replay_.items;
  // With no timer left to tick, the tick a line waits for never comes: its turn is now. A
  // question box wakes up to read the controller even then.
  const bool nothingTicks =
      deadlineMs == shell::kNoDeadline || (boxOpen && loop_ != nullptr && !loop_->TicksBehindBox());
  // An item of tick 12 is due once ticks 0 to 11 have run. Items that only set state let the loop
  // go on; the first event ends the call.
  while (next_ < items.size() && (items[next_].tick <= ticksRun || nothingTicks)) {
    const ReplayItem& item = items[next_];
    if (!boxOpen && item.kind == ReplayKind::Answer) {
      // Recorded in the tick whose question it answers: it waits for that tick to ask.
      if (item.tick >= ticksRun && !nothingTicks) {
        break;
      }
      ++next_;  // nothing asked: nothing to answer
      continue;
    }
    if (boxOpen && item.kind != ReplayKind::Close && item.kind != ReplayKind::Answer) {
      // `next_` stays put: the box goes first, and the same item is met again in a later call.
      return CloseBoxEvent();
    }
    ++next_;
    switch (item.kind) {
      case ReplayKind::Keyboard:
        keyboard_ = item.states;
        keysHeld_ = false;
        continue;
      case ReplayKind::Press:
        heldKeys_ = item.keys;
        keysHeld_ = true;
        continue;
      case ReplayKind::Bind:
        if (onBind) {
          onBind(item.bindings);
        }
        continue;
      case ReplayKind::Joystick:
        joystick_ = item.states;
        continue;
      case ReplayKind::End:
        return Stop();
      default:
        return EventOf(item);
    }
  }
  // A box that the file closes later stays open: with `80 close` next it waits, while with `80 K
  // up` next, or no item left, it is closed now.
  const bool closeIsNext = next_ < items.size() && (items[next_].kind == ReplayKind::Close ||
                                                    items[next_].kind == ReplayKind::Answer);
  if (boxOpen && !closeIsNext) {
    return CloseBoxEvent();
  }
  // With a tick limit the run goes on past the last item, keeping the last sets.
  if (next_ >= items.size() && !tickLimit_) {
    return Stop();
  }
  if (nothingTicks) {
    return Stop();
  }
  std::optional<shell::HostEvent> event = wait_(deadlineMs);
  if (event && event->kind == shell::EventKind::Stop) {
    stopped_ = true;
  }
  return event;
}

void ReplayDriver::Sample(game::InputStates& keyboard, game::InputStates& joystick) {
  // Held keys are turned into states anew at each sample, so they follow `assigns_` as it stands
  // then.
  keyboard = keysHeld_ ? shell::StatesOfKeys(heldKeys_, assigns_) : keyboard_;
  joystick = joystick_;
}

}  // namespace replay
