#include "replay/recorder.h"

#include <optional>
#include <stdexcept>

#include "platform/os/files.h"
#include "replay/replay.h"
#include "replay/replay_keys.h"
#include "shell/form1.h"
#include "shell/loop.h"

namespace replay {

Recorder::Recorder(const std::string& path, uint32_t seed)
    : file_(platform::OpenFile(platform::PathFromUtf8(path), "wb")) {
  if (file_ == nullptr) {
    throw std::runtime_error("cannot write the recording " + game::EscapeControls(path));
  }
  const std::string head = FormatReplayHead(seed);
  ok_ = std::fputs(head.c_str(), file_) >= 0 && std::fflush(file_) == 0;
}

Recorder::~Recorder() { Finish(); }

void Recorder::Attach(const shell::Loop& loop, const shell::Form1& form) {
  loop_ = &loop;
  form_ = &form;
  // The player's keys, when they are not the classic ones: a `P` line and the hint read by them.
  if (form.CurrentSettings().keys != shell::kClassicKeys) {
    KeysChanged(form.CurrentSettings().keys);
  }
}

void Recorder::KeysChanged(const shell::KeyBindings& keys) {
  ReplayItem item;
  item.kind = ReplayKind::Bind;
  item.tick = Now();
  item.bindings = keys;
  Write(FormatReplayItem(item));
}

uint64_t Recorder::Now() const {
  if (!running_.empty()) {
    return running_.back();
  }
  return loop_ != nullptr ? loop_->TicksRun() : 0;
}

void Recorder::Write(const std::string& line) {
  if (file_ == nullptr) {
    return;
  }
  // Flushed line by line: a run that ends abruptly still leaves every input taken so far.
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF ||
      std::fflush(file_) != 0) {
    ok_ = false;
  }
}

void Recorder::FlushPointer(uint64_t tick) {
  if (!pointerPending_) {
    return;
  }
  pointerPending_ = false;
  if (pendingPointer_ == pointer_) {
    return;
  }
  pointer_ = pendingPointer_;
  ReplayItem item;
  item.tick = tick;
  item.kind = ReplayKind::Mouse;
  item.x = pointer_.x;
  item.y = pointer_.y;
  Write(FormatReplayItem(item));
}

void Recorder::BeforeTick(game::TimerId, uint64_t tick) {
  // Only the last position before a tick matters (the lens and the readout follow the pointer),
  // so a stream of moves between two ticks becomes one line.
  FlushPointer(tick);
  running_.push_back(tick);
}

void Recorder::AfterTick(game::TimerId, uint64_t) {
  if (!running_.empty()) {
    running_.pop_back();
  }
}

void Recorder::OnEvent(const shell::HostEvent& event) {
  ReplayItem item;
  switch (event.kind) {
    case shell::EventKind::MouseMove:
      pointerPending_ = true;
      pendingPointer_ = {event.x, event.y};
      return;
    case shell::EventKind::MouseDown:
      item.kind = ReplayKind::Click;
      item.x = event.x;
      item.y = event.y;
      break;
    case shell::EventKind::KeyDown:
      // The key handler tests Alt only with Enter; other keys do nothing and leave no trace,
      // except the key a row of the settings screen is waiting for.
      if (const std::optional<ReplayKey> key = ReplayKeyOf(event.key, event.alt)) {
        item.kind = ReplayKind::Key;
        item.key = *key;
        break;
      }
      if (form_ != nullptr && form_->Screen().Capturing() && event.key < 256 &&
          !shell::KeyToken(static_cast<uint8_t>(event.key)).empty()) {
        item.kind = ReplayKind::Key;
        item.key = ReplayKey::Other;
        item.code = static_cast<uint8_t>(event.key);
        break;
      }
      return;
    default:
      return;
  }
  FlushPointer(Now());
  item.tick = Now();
  Write(FormatReplayItem(item));
}

void Recorder::OnBoxOpened(shell::BoxKind, std::string_view) { FlushPointer(Now()); }

void Recorder::OnBoxClosed(shell::BoxKind) {
  ReplayItem item;
  item.kind = ReplayKind::Close;
  WriteBoxEnd(item);
}

void Recorder::OnBoxAnswered(bool yes) {
  ReplayItem item;
  item.kind = ReplayKind::Answer;
  item.yes = yes;
  WriteBoxEnd(item);
}

void Recorder::WriteBoxEnd(const ReplayItem& end) {
  ReplayItem item = end;
  item.tick = Now();
  Write(FormatReplayItem(item));
  // The pointer may have moved while the box had it; a replay cannot move it under a box (any
  // line but `close` closes the box), so it moves right after the box instead.
  if (form_ != nullptr) {
    pointerPending_ = true;
    pendingPointer_ = form_->Pointer();
    FlushPointer(Now());
  }
}

void Recorder::OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) {
  // Behind an open box every sample is empty in any run; a line there would close the box in
  // the replay.
  if (loop_ != nullptr && loop_->BoxOpen()) {
    return;
  }
  ReplayItem item;
  item.tick = Now();
  if (keyboard != keyboard_) {
    keyboard_ = keyboard;
    item.kind = ReplayKind::Keyboard;
    item.states = keyboard;
    Write(FormatReplayItem(item));
  }
  if (joystick != joystick_) {
    joystick_ = joystick;
    item.kind = ReplayKind::Joystick;
    item.states = joystick;
    Write(FormatReplayItem(item));
  }
}

bool Recorder::Finish() {
  if (file_ == nullptr) {
    return ok_;
  }
  FlushPointer(Now());
  ReplayItem end;
  end.tick = Now();
  end.kind = ReplayKind::End;
  Write(FormatReplayItem(end));
  if (std::fclose(file_) != 0) {
    ok_ = false;
  }
  file_ = nullptr;
  return ok_;
}

}  // namespace replay
