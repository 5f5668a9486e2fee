/*
 * Feeds host events and timer ticks to the main window's handlers one at a time, and runs modal
 * boxes as nested loops of the same shape. Run and RunBox both wait for an event until the next
 * timer deadline; an event is handled at once, while an empty result leads to FireDue. A handler
 * run from either path may open a box, which re-enters RunBox and through it FireDue, so box state
 * is saved on entry and restored on exit. A stop or a quit request ends every nesting level.
 * Attach must precede Run, because HandleEvent dereferences the form without a check.
 */
#include "shell/loop.h"

#include <algorithm>
#include <exception>
#include <string>

#include "present/texts.h"

namespace shell {

using game::TimerId;

Loop::Loop(TimerScheduler& timers, EventSource& events, WindowControl& window,
           LoopObserver* observer)
    : timers_(timers), events_(events), window_(window), observer_(observer) {}

// The callback stored in the form captures this loop, so the loop must outlive any sampling the
// form does.
void Loop::Attach(Form1& form) {
  form_ = &form;
  if (observer_ != nullptr) {
    form.onSample = [this](const game::InputStates& keyboard, const game::InputStates& joystick) {
      observer_->OnSample(keyboard, joystick);
    };
  }
}

bool Loop::Finished() const { return stopped_ || (form_ != nullptr && form_->QuitRequested()); }

bool Loop::Run() {
  running_ = true;
  while (!Finished()) {
    const std::optional<HostEvent> event = events_.NextEvent(timers_.NextDue(true));
    if (event) {
      HandleEvent(*event);
    } else {
      FireDue(true);
    }
  }
  running_ = false;
  // A host stop alone gives false; a quit request gives true even if the host has stopped as well.
  return form_ != nullptr && form_->QuitRequested();
}

void Loop::HandleEvent(const HostEvent& event) {
  Form1& form = *form_;
  switch (event.kind) {
    case EventKind::Stop:
      stopped_ = true;
      return;
    case EventKind::CloseBox:
      return;  // no box is open
    case EventKind::Activated:
    case EventKind::Deactivated:
      form.SetActive(event.kind == EventKind::Activated);
      timers_.SetActive(event.kind == EventKind::Activated);
      // Only the game tick stops in the background; the menu goes on animating.
      window_.ShowPaused(event.kind == EventKind::Deactivated &&
                         timers_.Enabled(TimerId::DXTimer1));
      break;
    default:
      break;
  }
  // Stop and CloseBox have returned by now, so the observer gets neither. Events that arrive while
  // a box is open are consumed in RunBox and do not reach this call.
  if (observer_ != nullptr) {
    observer_->OnEvent(event);
  }
  switch (event.kind) {
    case EventKind::KeyDown:
      Guarded([&] { form.FormKeyDown(event.key, event.alt); });
      break;
    case EventKind::MouseDown:
      Guarded([&] { form.DXDraw1MouseDown(event.x, event.y, event.secondary); });
      break;
    case EventKind::MouseMove:
      form.DXDraw1MouseMove(event.x, event.y);
      break;
    case EventKind::Close:
      form.RequestQuit();
      break;
    default:
      break;
  }
  NoteQuit();
}

// A quit under a nested box is noticed there and again by each FireDue or HandleEvent that
// unwinds; quitNoted_ keeps it to one OnQuit.
void Loop::NoteQuit() {
  if (form_ != nullptr && form_->QuitRequested() && !quitNoted_) {
    quitNoted_ = true;
    if (observer_ != nullptr) {
      observer_->OnQuit();
    }
  }
}

void Loop::FireDue(bool frameTimers) {
  const std::optional<TimerId> due = timers_.TakeDue(frameTimers);
  // A wake-up with no timer due, such as a question box's controller poll, ends here without using
  // up a tick number.
  if (!due || form_ == nullptr) {
    return;
  }
  // The number is taken before the handler runs, so nested ticks get higher ones: if tick 7 opens
  // a box and ticks 8 and 9 run behind it, AfterTick reports 8, 9 and then 7.
  const uint64_t tick = ticks_++;
  if (observer_ != nullptr) {
    observer_->BeforeTick(*due, tick);
  }
  Form1& form = *form_;
  // Held until the handler and the error box it may leave have gone: a box opened by the
  // handler, directly or deeper down, would otherwise run this timer's next tick inside it, and
  // a handler that opens its box again would stack boxes until the stack runs out.
  struct Hold {
    TimerScheduler& timers;
    TimerId timer;
    ~Hold() { timers.SetHeld(timer, false); }
  } hold{timers_, *due};
  timers_.SetHeld(*due, true);
  switch (*due) {
    case TimerId::DXTimer1:
      Guarded([&] { form.GameTick(); });
      break;
    case TimerId::MenuTimer:
      Guarded([&] { form.MenuTimerTimer(); });
      break;
    case TimerId::timer1:
      Guarded([&] { form.RestartTick(); });
      break;
  }
  if (observer_ != nullptr) {
    observer_->AfterTick(*due, tick);
  }
  NoteQuit();
}

// The text is copied out so that the error box opens after the catch block, when the exception
// object is gone. The box can run further ticks, and their handlers may throw and be guarded in
// turn.
void Loop::Guarded(const std::function<void()>& handler) {
  std::string message;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    // GameError included: the handler ends here and the next tick comes as usual.
    message = e.what();
  }
  ShowError(message);
}

void Loop::ShowMessage(game::Message message) {
  RunBox(BoxKind::Message, kProgramTitle, present::Say(language_, message));
}

void Loop::ShowInformation(game::Message message) {
  RunBox(BoxKind::Information, present::Say(language_, present::Text::InformationTitle),
         present::Say(language_, message));
}

void Loop::ShowError(std::string_view text) { RunBox(BoxKind::Error, kProgramTitle, text); }

bool Loop::TicksBehindBox() const {
  return BoxOpen() && running_ && form_ != nullptr &&
         timers_.NextDue(boxFrameTimers_) != kNoDeadline;
}

bool Loop::Ask(present::Question question) {
  return RunBox(BoxKind::Question, kProgramTitle, present::QuestionText(language_, question),
                question);
}

namespace {

// How often a question box reads the controller, which sends no events.
constexpr int64_t kControllerPollMs = 25;

}  // namespace

bool Loop::RunBox(BoxKind kind, std::string_view title, std::string_view text,
                  std::optional<present::Question> question) {
  if (Finished()) {
    return false;
  }
  if (observer_ != nullptr) {
    observer_->OnBoxOpened(kind, text);
  }
  ++boxDepth_;
  // Unlike boxDepth_, this count never goes down, so an outer box can tell that another one opened
  // and closed during a tick.
  ++boxesShown_;
  // Remembered so that closing an inner box does not tell the form that no box is open while the
  // outer one still is.
  const bool wasOpen = form_ != nullptr && form_->BoxOpen();
  if (form_ != nullptr) {
    form_->SetBoxOpen(true);
  }
  bool yesFocused = false;  // No unless the player moves to Yes
  const auto show = [&] {
    if (question) {
      window_.ShowQuestion(title, text, present::AnswerText(language_, true),
                           present::AnswerText(language_, false), yesFocused);
    } else {
      window_.ShowBox(kind, title, text);
    }
  };
  show();
  // Before the loop runs (start-up) no timer ticks behind a box.
  const bool ticking = running_ && form_ != nullptr;
  const bool frameTimers = kind != BoxKind::Error;
  // An error box raised behind a message box sets the flag to false; restoring it lets the message
  // box's frame timers count again in TicksBehindBox.
  const bool outerFrameTimers = boxFrameTimers_;
  boxFrameTimers_ = frameTimers;
  bool closed = false;
  std::optional<bool> answer;
  const auto answerWith = [&](bool yes) {
    answer = yes;
    closed = true;
  };
  while (!closed && !Finished()) {
    int64_t deadline = ticking ? timers_.NextDue(frameTimers) : kNoDeadline;
    // The controller sends no events, so the wait is cut short. At time 1000 with a timer due at
    // 1040, the first wait ends at 1025 for a reading and the next at 1040, before the poll due at
    // 1050.
    const int64_t poll =
        question && form_ != nullptr ? timers_.Now() + kControllerPollMs : kNoDeadline;
    deadline = std::min(deadline, poll);
    const std::optional<HostEvent> event = events_.NextEvent(deadline);
    if (!event) {
      if (question && form_ != nullptr) {
        const game::InputStates pad = form_->BoxControllerPresses();
        if (pad[game::StateButton1]) {
          answerWith(yesFocused);
          // Skips FireDue, so no tick runs behind a box that has just been answered.
          continue;
        }
        if (pad[game::StateButton2]) {
          answerWith(false);
          continue;
        }
        // With two answers any direction simply swaps the mark, and several directions in one
        // reading swap it once.
        if (pad[game::StateLeft] || pad[game::StateRight] || pad[game::StateUp] ||
            pad[game::StateDown]) {
          yesFocused = !yesFocused;
          show();
        }
      }
      if (ticking) {
        const uint64_t boxesBefore = boxesShown_;
        FireDue(frameTimers);
        if (boxesShown_ != boxesBefore) {
          // A box opened by that tick has covered ours and gone; show ours again.
          show();
        }
      }
      continue;
    }
    switch (event->kind) {
      case EventKind::KeyDown:
        if (!question) {
          closed = event->key == kKeyEnter || event->key == kKeySpace || event->key == kKeyEsc;
        } else if (event->key == kKeyEnter || event->key == kKeySpace) {
          answerWith(yesFocused);
        } else if (event->key == kKeyEsc) {
          answerWith(false);
        } else if (event->key == kKeyLeft || event->key == kKeyRight || event->key == kKeyUp ||
                   event->key == kKeyDown || event->key == kKeyTab) {
          yesFocused = !yesFocused;
          show();
        }
        break;
      case EventKind::MouseDown:
        if (!question) {
          // A press beside both answers gives -1 and leaves the box open.
          closed = window_.HitsBoxButton(event->x, event->y);
        } else if (const int hit = window_.AnswerAt(event->x, event->y); hit >= 0) {
          answerWith(hit == 1);
        }
        break;
      case EventKind::CloseBox:
        if (question) {
          answerWith(false);
        }
        closed = true;
        break;
      case EventKind::Answer:
        if (question) {
          answerWith(event->key == 1);
        }
        // A plain box takes an Answer event as OK, whatever its key.
        closed = true;
        break;
      case EventKind::MouseMove:
        if (form_ != nullptr) {
          form_->MovePointer(event->x, event->y);
        }
        break;
      case EventKind::MouseUp:
      case EventKind::Wheel:
        break;
      case EventKind::Activated:
      case EventKind::Deactivated:
        if (form_ != nullptr) {
          form_->SetActive(event->kind == EventKind::Activated);
        }
        timers_.SetActive(event->kind == EventKind::Activated);
        break;
      case EventKind::Close:
        // Without a form there is nowhere to record a quit, so closing the window counts as a
        // stop. Either way `closed` stays false and Finished ends the loop.
        if (form_ != nullptr) {
          form_->RequestQuit();
          NoteQuit();
        } else {
          stopped_ = true;
        }
        break;
      case EventKind::Stop:
        stopped_ = true;
        break;
    }
  }
  window_.HideBox();
  boxFrameTimers_ = outerFrameTimers;
  if (form_ != nullptr) {
    form_->SetBoxOpen(wasOpen);
  }
  --boxDepth_;
  // `closed` is false when a quit or stop ended the loop, and then the observer hears of neither
  // an answer nor a closing.
  if (closed && observer_ != nullptr) {
    if (answer) {
      observer_->OnBoxAnswered(*answer);
    } else {
      observer_->OnBoxClosed(kind);
    }
  }
  return answer.value_or(false);
}

}  // namespace shell
