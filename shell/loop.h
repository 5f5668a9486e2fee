#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "game/services.h"
#include "present/language.h"
#include "present/texts.h"
#include "shell/form1.h"
#include "shell/host.h"
#include "shell/timers.h"

// The message loop of the main window, and its modal boxes. Everything runs on the caller's
// thread: events first, then the due timer, one tick at a time; between ticks the loop waits in
// the event source until the next tick is due, so an idle game sleeps.
namespace shell {

class Loop final : public game::Dialogs {
 public:
  // `observer` may be null.
  Loop(TimerScheduler& timers, EventSource& events, WindowControl& window,
       LoopObserver* observer = nullptr);

  // The window whose handlers the loop calls. Boxes shown before Attach (or before Run) run no
  // ticks behind them: at start-up nothing is drawn yet.
  // Attaching also routes the window's input samples to the observer.
  void Attach(Form1& form);

  // Runs until the program quits or the host stops. True when the program quit by itself.
  bool Run();

  // Modal boxes. While one is open, a frame timer that is on keeps ticking behind it with empty
  // input and the main window takes no clicks; the error box runs no frame tick; the restart
  // timer ticks behind every box. A timer whose own tick opened the box, however deep down (the
  // error box of its handler included), does not tick until that tick has ended. They return
  // when the box is closed with OK, or at once when the program quits or the host stops.
  void ShowMessage(game::Message message) override;
  void ShowInformation(game::Message message) override;
  void ShowError(std::string_view text);
  // Asks before something that ends the game in progress: a box with Yes and No, No taken by
  // default. Enter or Space takes the marked answer, the arrows and Tab move the mark, Esc and a
  // replay's `close` say No; a click takes the answer under it; the controller moves the mark
  // with its stick and answers with its first button (the second says No). True for Yes; false
  // also when the program quits or the host stops under the box.
  bool Ask(present::Question question);

  // Runs a handler, showing any error it raises in the error box; the program goes on.
  void Guarded(const std::function<void()>& handler);

  // The language of the boxes' texts, from the next box on. An error's own text shows as it
  // comes.
  void SetLanguage(present::Language language) { language_ = language; }

  // Ticks run so far, nested ones included.
  uint64_t TicksRun() const { return ticks_; }
  bool BoxOpen() const { return boxDepth_ > 0; }
  // Whether any timer ticks behind the open box (the box's own wake-ups to read the controller
  // aside): false when the tick that opened it holds the only one running.
  bool TicksBehindBox() const;
  bool Stopped() const { return stopped_; }

 private:
  bool Finished() const;
  // Tells the observer, once, that the program has ended itself.
  void NoteQuit();
  void HandleEvent(const HostEvent& event);
  void FireDue(bool frameTimers);
  // Runs a box until it is closed; for a question box, the answer given (false when closed
  // otherwise).
  bool RunBox(BoxKind kind, std::string_view title, std::string_view text,
              std::optional<present::Question> question = std::nullopt);

  TimerScheduler& timers_;
  EventSource& events_;
  WindowControl& window_;
  LoopObserver* observer_;
  Form1* form_ = nullptr;
  bool running_ = false;
  bool stopped_ = false;
  bool quitNoted_ = false;
  present::Language language_ = present::Language::Czech;
  int boxDepth_ = 0;
  bool boxFrameTimers_ = true;  // the open box lets the frame timers tick
  uint64_t boxesShown_ = 0;
  uint64_t ticks_ = 0;
};

// The title of the program's own message and error boxes.
inline constexpr std::string_view kProgramTitle = "scrollin";

}  // namespace shell
