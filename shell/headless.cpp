/*
 * Runs the game from a replay file on a virtual clock, or in a window live or replayed, and parses
 * the command line that selects this. ReplayDriver serves as both event source and input devices:
 * it compares each replay line's tick with the loop's tick count, changes the held input or hands
 * out an event, and otherwise waits. ObserverFan passes what the loop reports to HeadlessOutput
 * and the recorder. Both run functions check the output paths first, then load the replay, open
 * the recording, attach driver and recorder to the loop, and only then run. They return the
 * process's exit status.
 */
#include "shell/headless.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "level/level.h"
#include "level/numbers.h"
#include "platform/clock.h"
#include "platform/png.h"
#include "present/language_rule.h"
#include "present/presentation.h"
#include "shell/form1.h"
#include "shell/output_paths.h"
#include "shell/program.h"
#include "shell/recorder.h"
#include "shell/session.h"
#include "shell/timers.h"
#include "shell/window_host.h"

namespace shell {

// Only a key without a row uses otherCode; for a key with a row the argument is ignored and the
// table's code and Alt flag are returned.
ReplayKeyCode KeyCodeOf(ReplayKey key, uint8_t otherCode) {
  for (const ReplayKeyCode& k : kReplayKeyCodes) {
    if (k.key == key) {
      return k;
    }
  }
  return {ReplayKey::Other, otherCode, false};  // every other ReplayKey has its row
}

// Alt tells rows apart for Enter alone, because Alt+Enter switches the screen while Enter does
// not. For every other key the flag is ignored, so Esc pressed with Alt held still finds the Esc
// row. A code without a row gives nullopt.
std::optional<ReplayKey> ReplayKeyOf(uint16_t code, bool alt) {
  for (const ReplayKeyCode& k : kReplayKeyCodes) {
    if (k.code == code && (k.alt == alt || k.code != kKeyEnter)) {
      return k.key;
    }
  }
  return std::nullopt;
}

namespace {

// NextEvent consumes the Keyboard, Press, Bind, Joystick and End lines itself, so only lines that
// stand for a single event come here. A new kind of line needs a case here or in NextEvent, since
// the default would end the run.
HostEvent EventOf(const ReplayItem& item) {
  HostEvent event;
  switch (item.kind) {
    case ReplayKind::Key: {
      const ReplayKeyCode k = KeyCodeOf(item.key, item.code);
      event.kind = EventKind::KeyDown;
      event.key = k.code;
      event.alt = k.alt;
      break;
    }
    case ReplayKind::Click:
      event.kind = EventKind::MouseDown;
      event.x = item.x;
      event.y = item.y;
      break;
    case ReplayKind::Mouse:
      event.kind = EventKind::MouseMove;
      event.x = item.x;
      event.y = item.y;
      break;
    case ReplayKind::Close:
      event.kind = EventKind::CloseBox;
      break;
    default:
      event.kind = EventKind::Stop;
      break;
  }
  return event;
}

// Made by the driver itself to close a box for which the replay has no Close line next.
HostEvent CloseBoxEvent() {
  HostEvent event;
  event.kind = EventKind::CloseBox;
  return event;
}

}  // namespace

// The replay is kept by reference and must outlive the driver. Without a tick limit the run ends
// after the last line; with one it goes on past the last line until that many ticks have run. The
// waiter decides how time passes between ticks.
ReplayDriver::ReplayDriver(const Replay& replay, std::optional<uint64_t> tickLimit, Waiter wait)
    : replay_(replay), tickLimit_(tickLimit), wait_(std::move(wait)) {}

// Stopping is final: once stopped_ is set, each later NextEvent call answers Stop again, so an
// inner loop of an open box and the loop around it both end.
std::optional<HostEvent> ReplayDriver::Stop() {
  stopped_ = true;
  HostEvent event;
  event.kind = EventKind::Stop;
  return event;
}

// Answers in a fixed order: an earlier stop, the tick limit, the lines that are due, an open box,
// the end of the replay, and last the wait. An empty result means that the waiter saw no event
// before the deadline, so the caller can run its tick.
std::optional<HostEvent> ReplayDriver::NextEvent(int64_t deadlineMs) {
  if (stopped_) {
    return Stop();
  }
  // Until Attach gives the driver its loop, no tick counts as run and no box as open.
  const uint64_t ticksRun = loop_ != nullptr ? loop_->TicksRun() : 0;
  const bool boxOpen = loop_ != nullptr && loop_->BoxOpen();
  // The limit comes before the lines: with a limit of 5, a line for tick 5 is not played, because
  // the run stops as soon as five ticks have run.
  if (tickLimit_ && ticksRun >= *tickLimit_) {
    return Stop();
  }
  const std::vector<ReplayItem>& items = replay_.items;
  // With no timer left to tick, the tick a line waits for never comes: its turn is now.
  const bool nothingTicks = deadlineMs == kNoDeadline;
  // Lines that only change held input or key bindings are taken in one go, so several of them can
  // apply before the next tick. A line that makes an event leaves the loop at once, and the next
  // call continues with the line after it.
  while (next_ < items.size() && (items[next_].tick <= ticksRun || nothingTicks)) {
    const ReplayItem& item = items[next_];
    // next_ stays where it is here, so the line that found the box open is not lost: it is looked
    // at again on a later call, once the box has closed. A Close line is itself the closing event
    // and is used up below.
    if (boxOpen && item.kind != ReplayKind::Close) {
      return CloseBoxEvent();
    }
    ++next_;
    switch (item.kind) {
      case ReplayKind::Keyboard:
        // Keyboard lines give game states directly, Press lines give physical keys. keysHeld_
        // remembers which kind came last, and that one alone decides what Sample reports.
        keyboard_ = item.states;
        keysHeld_ = false;
        continue;
      case ReplayKind::Press:
        heldKeys_ = item.keys;
        keysHeld_ = true;
        continue;
      case ReplayKind::Bind:
        // The new bindings are passed on before any later line is read, so a Press line that
        // follows in the same tick is already translated with them.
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
  // With no line due, a box is closed at once unless the next line is a Close. For a Close at tick
  // 40 with 30 ticks run, the box stays open and the wait below lets ticks pass until the line is
  // due.
  const bool closeIsNext = next_ < items.size() && items[next_].kind == ReplayKind::Close;
  if (boxOpen && !closeIsNext) {
    return CloseBoxEvent();
  }
  if (next_ >= items.size() && !tickLimit_) {
    return Stop();
  }
  // Without ticks the loop above has used up every line, so only a tick limit is left to wait for,
  // and it could never be reached. This also keeps kNoDeadline from reaching the waiter.
  if (nothingTicks) {
    return Stop();
  }
  // A Stop that comes from outside is made final too, as if the driver had stopped by itself.
  std::optional<HostEvent> event = wait_(deadlineMs);
  if (event && event->kind == EventKind::Stop) {
    stopped_ = true;
  }
  return event;
}

// Held keys are translated anew at each sample, so a change of bindings changes what a key that is
// still down means. The controller has its own state, which neither Keyboard nor Press lines
// touch.
void ReplayDriver::Sample(game::InputStates& keyboard, game::InputStates& joystick) {
  keyboard = keysHeld_ ? StatesOfKeys(heldKeys_, assigns_) : keyboard_;
  joystick = joystick_;
}

// The fan holds plain pointers and calls them in list order, here and in the methods below. An
// observer must stay alive for as long as the loop can report.
void ObserverFan::BeforeTick(game::TimerId timer, uint64_t tick) {
  for (LoopObserver* o : observers_) {
    o->BeforeTick(timer, tick);
  }
}

void ObserverFan::AfterTick(game::TimerId timer, uint64_t tick) {
  for (LoopObserver* o : observers_) {
    o->AfterTick(timer, tick);
  }
}

void ObserverFan::OnEvent(const HostEvent& event) {
  for (LoopObserver* o : observers_) {
    o->OnEvent(event);
  }
}

void ObserverFan::OnBoxOpened(BoxKind kind, std::string_view text) {
  for (LoopObserver* o : observers_) {
    o->OnBoxOpened(kind, text);
  }
}

void ObserverFan::OnBoxClosed(BoxKind kind) {
  for (LoopObserver* o : observers_) {
    o->OnBoxClosed(kind);
  }
}

void ObserverFan::OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) {
  for (LoopObserver* o : observers_) {
    o->OnSample(keyboard, joystick);
  }
}

void ObserverFan::OnQuit() {
  for (LoopObserver* o : observers_) {
    o->OnQuit();
  }
}

namespace {

// The values a headless run writes: the trace after every tick, the events as they happen, the
// screenshots when their tick has run.
class HeadlessOutput final : public LoopObserver {
 public:
  // The screenshots are copied and sorted so that the front one is always the next due; the stable
  // sort keeps shots of the same tick in command-line order. The other arguments are kept by
  // reference and must outlive this object.
  HeadlessOutput(const HeadlessOptions& options, std::ostream& out, std::ostream& err,
                 const Loop& loop, const game::Timers& timers)
      : options_(options),
        out_(out),
        err_(err),
        loop_(loop),
        timers_(timers),
        pending_(options.screenshots) {
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.tick < b.tick; });
  }

  // Until a state is set, ticks write no trace lines.
  void Watch(const game::GameState& state) { state_ = &state; }

  // Ticks can nest, so their numbers form a stack. If tick 6 runs inside tick 5, the stack holds 5
  // and 6 until tick 6 ends, and events after that are again reported for tick 5. Each call needs
  // its matching AfterTick, which removes the top entry.
  void BeforeTick(game::TimerId, uint64_t tick) override { running_.push_back(tick); }

  void AfterTick(game::TimerId timer, uint64_t tick) override {
    // The line is built whole before it is written, and line_ keeps its memory from tick to tick.
    // With nested ticks the inner one finishes first, so its trace line comes before the outer
    // one's.
    if (!options_.trace.empty() && state_ != nullptr) {
      line_ = "tick=" + std::to_string(tick) + " timer=";
      line_ += game::TimerWord(timer);
      for (const TraceField& field : options_.trace) {
        line_ += ' ';
        line_ += field.name();
        line_ += '=';
        line_ += field.Value(*state_, timers_);
      }
      line_ += '\n';
      out_ << line_;
    }
    // The comparison is "at or before", not "equal", so a shot is not missed when its number falls
    // between two finished ticks: one asked for tick 0 is written at the end of the first tick.
    // Several shots due together all get the latest picture.
    while (!pending_.empty() && pending_.front().tick <= tick) {
      Save(pending_.front());
      pending_.erase(pending_.begin());
    }
    // Removed last, so the tick counts as under way during all of the work above.
    running_.pop_back();
  }

  void OnBoxOpened(BoxKind kind, std::string_view text) override {
    Event(kind == BoxKind::Error ? "error " : "message ", text);
  }

  // However often the end is reported, the output has one quit line.
  void OnQuit() override {
    if (!quit_) {
      quit_ = true;
      Event("quit", "");
    }
  }

  void Sound(std::string_view name) { Event("sound ", name); }

  // The picture just presented; kept only while a screenshot still waits for its tick.
  void Presented(const platform::Surface& surface) {
    // Copying a whole surface for every frame would be wasted work once the last shot has been
    // written. No shot is added later, so an empty list stays empty.
    if (!pending_.empty()) {
      picture_ = platform::ImageFromSurface(surface.Sdl());
    }
  }

  // Reports the screenshots whose tick never came. True when every screenshot was written.
  bool Finish() {
    // Anything still pending was asked for a tick the run did not reach, such as tick 200 in a run
    // limited to 100. That makes the result false, which RunHeadless turns into exit status 1. The
    // list is then cleared, so that a second call reports nothing twice.
    for (const Screenshot& shot : pending_) {
      err_ << "scrollin: no screenshot " << shot.path << ": the run ended before tick " << shot.tick
           << '\n';
      ok_ = false;
    }
    pending_.clear();
    return ok_;
  }

 private:
  // Inside a tick this is the number of the innermost one; between ticks, as during start-up, it
  // is the loop's count of ticks run.
  uint64_t Now() const { return running_.empty() ? loop_.TicksRun() : running_.back(); }

  // Callers put the separating space into `what` themselves, since quit has no text after it.
  void Event(std::string_view what, std::string_view text) {
    if (!options_.events) {
      return;
    }
    line_ = "tick=" + std::to_string(Now()) + ' ';
    line_ += what;
    line_ += text;
    line_ += '\n';
    out_ << line_;
  }

  void Save(const Screenshot& shot) {
    std::string error;
    // A width of zero means that no picture has been presented yet. This and a failed write are
    // reported and remembered in ok_, but the run goes on, so later shots and the trace are still
    // written.
    if (picture_.width == 0) {
      error = "nothing was presented by tick " + std::to_string(shot.tick);
    } else if (platform::WritePng(shot.path, picture_, error)) {
      return;
    }
    err_ << "scrollin: no screenshot " << shot.path << ": " << error << '\n';
    ok_ = false;
  }

  const HeadlessOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  const Loop& loop_;
  const game::Timers& timers_;
  const game::GameState* state_ = nullptr;
  std::vector<Screenshot> pending_;  // by tick
  std::vector<uint64_t> running_;    // ticks under way, innermost last
  platform::RgbImage picture_;
  std::string line_;
  bool quit_ = false;
  bool ok_ = true;
};

}  // namespace

namespace {

// A count of at most 19 digits, as the command line has always taken them.
bool ParseCount(std::string_view text, uint64_t& value) {
  // Nineteen digits always fit: the largest such number, 9999999999999999999, is below the 64-bit
  // maximum of 18446744073709551615, while twenty digits could exceed it. On failure `value` is
  // left as it was.
  const std::optional<uint64_t> parsed =
      text.size() <= 19 ? level::ParseDecimalCount(text) : std::nullopt;
  if (!parsed) {
    return false;
  }
  value = *parsed;
  return true;
}

}  // namespace

// Czech has its own text; any other language gets the English one. Option names and the words of
// the trace format are the same in both, because the parser and the output do not depend on the
// language.
std::string UsageText(present::Language language) {
  if (language == present::Language::Czech) {
    return "Použití:\n"
           "  scrollin                      hrát v okně\n"
           "  scrollin --record SOUBOR      hrát v okně a každý vstup zaznamenat do SOUBORu\n"
           "  scrollin --replay SOUBOR      přehrát SOUBOR v okně běžnou rychlostí\n"
           "  scrollin --headless --replay SOUBOR [--ticks N] [--trace POLE] [--events] [--dump]\n"
           "           [--screenshot N:CESTA]... [--record SOUBOR]\n"
           "                                přehrát SOUBOR bez okna na virtuálních hodinách\n"
           "  scrollin --help | --version\n"
           "\n"
           "Složky (všechny režimy):\n"
           "  --data SLOŽKA        složka s daty hry (jinak $SCROLLIN_DATA, jinak ./files, jinak\n"
           "                       nainstalovaná)\n"
           "  --user-dir SLOŽKA    kam jdou uložené hry a rekordy (jinak ./files, když data\n"
           "                       pocházejí odtamtud, jinak $XDG_DATA_HOME/scrollin)\n"
           "  --lang cs|en         jazyk hry (jinak z nastavení, jinak z locale; bez okna česky)\n"
           "Volby okna:\n"
           "  --renderer gpu|surface  kreslit akcelerovaným rendererem nebo přímo do plochy okna\n"
           "                       (výchozí: renderer tam, kde OpenGL běží na GPU)\n"
           "  --scale N            okno N-krát větší než obraz 640 × 480 (výchozí: největší,\n"
           "                       které se vejde na plochu)\n"
           "  --fullscreen         začít na celé obrazovce\n"
           "  --window             začít v okně\n"
           "\n"
           "Volby bez okna:\n"
           "  --ticks N            skončit po N tiknutích\n"
           "  --trace P1,P2,...    po každém tiknutí: tick=T timer=game|menu|restart P1=H1 ...\n"
           "                       (pole stavu hry jako PlayerY nebo Birds[3], a DXTimer1,\n"
           "                       MenuTimer, timer1)\n"
           "  --events             řádek za každý zahraný zvuk, okno se zprávou, okno s chybou\n"
           "                       a konec\n"
           "  --dump               na konci každé pole stavu hry, Jméno=hodnota\n"
           "  --screenshot N:CESTA obraz ukázaný do tiknutí N, uložený jako PNG\n"
           "\n"
           "Návratový kód: 0 pro dokončený běh, 1 když nešlo zapsat výstupní soubor, 2 pro\n"
           "špatné argumenty nebo špatný soubor záznamu.\n";
  }
  return "Usage:\n"
         "  scrollin                      play in the window\n"
         "  scrollin --record FILE        play in the window and record every input to FILE\n"
         "  scrollin --replay FILE        play FILE back in the window at the normal pace\n"
         "  scrollin --headless --replay FILE [--ticks N] [--trace FIELDS] [--events] [--dump]\n"
         "           [--screenshot N:PATH]... [--record FILE]\n"
         "                                run FILE without a window on a virtual clock\n"
         "  scrollin --help | --version\n"
         "\n"
         "Folders (every mode):\n"
         "  --data DIR           the game's data folder (else $SCROLLIN_DATA, else ./files, else\n"
         "                       the installed one)\n"
         "  --user-dir DIR       where saved games and records go (else ./files when the data\n"
         "                       comes from there, else $XDG_DATA_HOME/scrollin)\n"
         "  --lang cs|en         the game's language (else the settings', else the locale's;\n"
         "                       Czech without a window)\n"
         "  --settings FILE      the settings file (in the window: else settings.ini in\n"
         "                       $XDG_CONFIG_HOME/scrollin, or beside the saved game in ./files\n"
         "                       or --user-dir; headless: read only, else the defaults)\n"
         "Window options:\n"
         "  --renderer gpu|surface  present through the accelerated renderer or the window's\n"
         "                       surface (default: the renderer where OpenGL runs on a GPU)\n"
         "  --scale N            a window N times the 640 x 480 picture (default: the largest\n"
         "                       that fits the desktop)\n"
         "  --fullscreen         start in full screen\n"
         "  --window             start in a window\n"
         "\n"
         "Headless options:\n"
         "  --ticks N            stop after N ticks\n"
         "  --trace F1,F2,...    after every tick: tick=T timer=game|menu|restart F1=V1 ...\n"
         "                       (game-state fields such as PlayerY or Birds[3], and DXTimer1,\n"
         "                       MenuTimer, timer1)\n"
         "  --events             a line for every sound played, message box, error box, and quit\n"
         "  --dump               every game-state field at the end, Name=value\n"
         "  --screenshot N:PATH  the picture presented by tick N, saved as PNG\n"
         "\n"
         "Exit status: 0 for a finished run, 1 when an output file could not be written, 2 for "
         "bad\n"
         "arguments or a bad replay file.\n";
}

// An option on the command line wins over the stored setting. The optional tells "not given" from
// "off": with full screen stored as on, --window gives false and opens a window, while no option
// at all leaves it on. Scaling has no option and comes from the settings alone.
platform::WindowSetup WindowSetupFrom(const HeadlessOptions& options, const Settings& settings) {
  platform::WindowSetup setup;
  setup.scale = options.scale.value_or(settings.windowScale);
  setup.fullScreen = options.fullScreen.value_or(settings.fullScreen);
  setup.scaling = settings.scaling;
  return setup;
}

SessionOptions WindowOptionsFor(const HeadlessOptions& options, const level::DataPaths& paths,
                                const std::filesystem::path& settingsFile) {
  SessionOptions session;
  session.paths = paths;
  session.present = options.present;
  session.settingsFile = settingsFile;
  // An empty path means that there is no settings file, so nothing is read and the defaults hold.
  session.settings = settingsFile.empty() ? Settings{} : LoadSettings(settingsFile);
  session.window = WindowSetupFrom(options, session.settings);
  // The settings screen shows the window as it is; a later change there writes it.
  session.settings.fullScreen = session.window.fullScreen;
  // Three sources go into the choice: --lang, the stored language and the system's message locale.
  session.language = present::ChooseLanguage(options.language, session.settings.language,
                                             present::MessagesLocale());
  return session;
}

std::string VersionText() { return std::string("scrollin ") + SCROLLIN_VERSION + "\n"; }

// Works in three passes: first help and version, then each argument by itself, then the
// combinations, which can be judged only when all arguments are known. Any mistake is thrown as
// std::invalid_argument with a text for the user.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  HeadlessOptions& o = line.headless;
  bool headless = false;
  bool replay = false;
  bool record = false;
  bool rendererGiven = false;
  std::vector<std::string> headlessOnly;
  std::vector<std::string> windowOnly;
  // Asking for help or the version needs nothing else to be right.
  for (const std::string& arg : args) {
    // Every argument is looked at here, even one that stands where another option expects its
    // value, so "--record --help" shows the help. Of --help and --version, the one that comes
    // first wins.
    if (arg == "--help" || arg == "-h") {
      line.mode = CommandLine::Mode::Help;
      // The help speaks the language asked for, where one is asked for rightly.
      for (size_t i = 0; i + 1 < args.size(); ++i) {
        // A wrong or missing language is passed over, so that a bad --lang cannot keep the help
        // from showing. If several are right, the last one counts.
        if (args[i] == "--lang" && present::LanguageNamed(args[i + 1])) {
          o.language = present::LanguageNamed(args[i + 1]);
        }
      }
      return line;
    }
    if (arg == "--version") {
      line.mode = CommandLine::Mode::Version;
      return line;
    }
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. `arg` is bound to the element and not to i, so messages still name the option
    // afterwards. The value is taken as it stands, even if it begins with dashes.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        throw std::invalid_argument(arg + " needs a value");
      }
      return args[++i];
    };
    // For options whose own value cannot show that they were given before. It throws at the second
    // use, before a value is read.
    auto once = [&](bool& seen) {
      if (seen) {
        throw std::invalid_argument(arg + " is given twice");
      }
      seen = true;
    };
    if (arg == "--headless") {
      once(headless);
    } else if (arg == "--replay") {
      once(replay);
      o.replayPath = value();
    } else if (arg == "--settings") {
      if (line.settingsFile) {
        throw std::invalid_argument("--settings is given twice");
      }
      line.settingsFile = value();
    } else if (arg == "--data" || arg == "--user-dir") {
      // One branch serves both folders; the filled optional doubles as the mark that the option
      // was given.
      std::optional<std::string>& folder = arg == "--data" ? line.dataFolder : line.userFolder;
      if (folder) {
        throw std::invalid_argument(arg + " is given twice");
      }
      folder = value();
      if (folder->empty()) {
        throw std::invalid_argument(arg + " needs a folder");
      }
    } else if (arg == "--record") {
      once(record);
      o.recordPath = value();
    } else if (arg == "--renderer") {
      const std::string& text = value();
      // rendererGiven also serves the check after the loop, which refuses the option in a headless
      // run.
      if (rendererGiven || (text != "gpu" && text != "surface")) {
        throw std::invalid_argument(rendererGiven
                                        ? "--renderer is given twice"
                                        : "--renderer needs gpu or surface, not '" + text + "'");
      }
      rendererGiven = true;
      o.present = text == "gpu" ? platform::PresentPath::Gpu : platform::PresentPath::Surface;
    } else if (arg == "--lang") {
      const std::string& text = value();
      const std::optional<present::Language> language = present::LanguageNamed(text);
      if (o.language || !language) {
        throw std::invalid_argument(o.language ? "--lang is given twice"
                                               : "--lang needs cs or en, not '" + text + "'");
      }
      o.language = language;
    } else if (arg == "--scale") {
      // Noted by name, because --headless may still follow; the check after the loop reports the
      // first name in the list.
      windowOnly.push_back(arg);
      uint64_t n = 0;
      const std::string& text = value();
      // The order of the tests matters: n has a meaning only after ParseCount has succeeded, and
      // the range check makes the later cast to 32 bits lossless.
      if (o.scale || !ParseCount(text, n) || n < 1 || n > uint64_t{kMaxWindowScale}) {
        throw std::invalid_argument(o.scale ? "--scale is given twice"
                                            : "--scale needs a whole number from 1 to " +
                                                  std::to_string(kMaxWindowScale) + ", not '" +
                                                  text + "'");
      }
      o.scale = static_cast<int32_t>(n);
    } else if (arg == "--fullscreen" || arg == "--window") {
      windowOnly.push_back(arg);
      if (o.fullScreen) {
        throw std::invalid_argument("--fullscreen and --window: give one of them once");
      }
      o.fullScreen = arg == "--fullscreen";
    } else if (arg == "--ticks") {
      headlessOnly.push_back(arg);
      uint64_t n = 0;
      const std::string& text = value();
      if (o.ticks || !ParseCount(text, n)) {
        throw std::invalid_argument(o.ticks ? "--ticks is given twice"
                                            : "--ticks needs a whole number, not '" + text + "'");
      }
      o.ticks = n;
    } else if (arg == "--trace") {
      headlessOnly.push_back(arg);
      // --trace may be given more than once; its fields are added in the order given, which is
      // also their order in each trace line.
      std::vector<TraceField> fields = ParseTraceFields(value());
      o.trace.insert(o.trace.end(), fields.begin(), fields.end());
    } else if (arg == "--events") {
      headlessOnly.push_back(arg);
      o.events = true;
    } else if (arg == "--dump") {
      headlessOnly.push_back(arg);
      o.dump = true;
    } else if (arg == "--screenshot") {
      headlessOnly.push_back(arg);
      const std::string& text = value();
      // The first colon separates tick and path, so the path may contain more of them:
      // "120:a:b.png" means tick 120 and the file a:b.png. An empty path is refused. The option
      // may be repeated, one picture each.
      const size_t colon = text.find(':');
      Screenshot shot;
      if (colon == std::string::npos ||
          !ParseCount(std::string_view(text).substr(0, colon), shot.tick) ||
          colon + 1 == text.size()) {
        throw std::invalid_argument("--screenshot needs N:PATH, not '" + text + "'");
      }
      shot.path = text.substr(colon + 1);
      o.screenshots.push_back(shot);
    } else {
      throw std::invalid_argument("unknown argument '" + arg + "'");
    }
  }
  // A headless run has no player, so its input must come from a replay. Options that belong to the
  // other mode are refused instead of being ignored; folders, language, settings and recording
  // work in both.
  if (headless) {
    if (!replay) {
      throw std::invalid_argument("--headless needs --replay FILE");
    }
    line.mode = CommandLine::Mode::Headless;
    if (rendererGiven) {
      throw std::invalid_argument("--renderer works only in the window");
    }
    if (!windowOnly.empty()) {
      throw std::invalid_argument(windowOnly.front() + " works only in the window");
    }
  } else if (!headlessOnly.empty()) {
    throw std::invalid_argument(headlessOnly.front() + " works only with --headless");
  }
  std::error_code ignored;
  // The paths are compared in resolved form, so that run.txt and ./run.txt count as the same
  // existing file. The weak variant accepts a recording that does not exist yet, and the error
  // code keeps a failed lookup from throwing a different exception.
  if (replay && record &&
      std::filesystem::weakly_canonical(o.replayPath, ignored) ==
          std::filesystem::weakly_canonical(o.recordPath, ignored)) {
    throw std::invalid_argument("--record would overwrite the file that --replay reads");
  }
  return line;
}

namespace {

// Reports an output that must not be written: none may land in the data folder or the player's
// folder. True when all are safe.
bool OutputsSafe(const HeadlessOptions& options, const level::DataPaths& paths, std::ostream& err) {
  if (const std::optional<std::string> unsafe = UnsafeOutput(options, {paths.data, paths.user})) {
    err << "scrollin: " << *unsafe << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, const level::DataPaths& paths, std::ostream& out,
                std::ostream& err, const Settings& settings) {
  // Comes before anything is opened for writing, as does loading the replay, so bad input ends
  // with status 2 and leaves no recording behind.
  if (!OutputsSafe(options, paths, err)) {
    return 2;
  }
  Replay replay;
  try {
    replay = LoadReplay(options.replayPath);
  } catch (const ReplayError& e) {
    err << "scrollin: " << options.replayPath << ": " << e.what() << '\n';
    return 2;
  }

  std::optional<Recorder> recorder;
  if (!options.recordPath.empty()) {
    try {
      // The recording takes over the replay's seed, since the same inputs give the same game only
      // with the same random numbers.
      recorder.emplace(options.recordPath, replay.seed);
    } catch (const std::exception& e) {
      err << "scrollin: " << e.what() << '\n';
      return 2;
    }
  }
  VirtualClock clock;
  // Waiting costs no real time: the clock jumps to the deadline and the empty result lets the tick
  // run. Time therefore depends only on the ticks, not on the speed of the machine.
  ReplayDriver driver(replay, options.ticks,
                      [&clock](int64_t deadline) -> std::optional<HostEvent> {
                        clock.AdvanceTo(deadline);
                        return std::nullopt;
                      });
  HeadlessWindow window;
  ObserverFan observers;
  // No audio device: waiting sounds return at once.
  Surroundings around{clock, driver, window, driver, &observers, paths, false};
  // --lang, else the language of a --settings file, else Czech: never the locale's.
  around.language = options.language.value_or(settings.language.value_or(present::Language::Czech));
  around.settings = settings;
  Program program(around);
  const Loop& loop = program.loop;
  const TimerScheduler& timers = program.timers;
  const Form1& form = program.form;
  // The driver needs the loop's tick count to know which lines are due, and the loop exists only
  // once the program has been built.
  driver.Attach(loop);
  HeadlessOutput output(options, out, err, loop, timers);
  observers.Add(output);
  if (recorder) {
    observers.Add(*recorder);
  }
  // Sounds and pictures do not pass through the loop's observers, so the presentation reports them
  // to the output directly.
  program.presentation.SetPlayObserver([&output](std::string_view name) { output.Sound(name); });
  program.presentation.SetPresentSink(
      [&output](const platform::Surface& surface) { output.Presented(surface); });
  // Starts from the current settings so that only the keys change. SetSettings hands them to the
  // devices at once and does not call onSettingsChanged, so the recorder has to be told
  // separately.
  driver.onBind = [&program, &recorder](const KeyBindings& keys) {
    Settings now = program.form.CurrentSettings();
    now.keys = keys;
    program.form.SetSettings(now);
    if (recorder) {
      recorder->KeysChanged(keys);
    }
  };
  // State and recorder are connected before StartUp, so that start-up itself already finds them in
  // place.
  output.Watch(form.State());
  if (recorder) {
    recorder->Attach(loop, program.form);
  }

  // If StartUp returns false the loop is skipped, but the outputs below are still finished and the
  // dump is still written.
  if (program.StartUp(replay.seed)) {
    program.loop.Run();
  }

  bool written = output.Finish();
  // Finish is called on the recorder even when a screenshot has failed, so each problem gets its
  // own message; either one makes the status 1.
  if (recorder && !recorder->Finish()) {
    err << "scrollin: the recording " << options.recordPath << " could not be written completely\n";
    written = false;
  }
  if (options.dump) {
    std::string text;
    for (const std::string& line : DumpLines(form.State(), timers)) {
      text += line;
      text += '\n';
    }
    out << text;
  }
  out.flush();
  return written ? 0 : 1;
}

int PlayInWindowWith(const HeadlessOptions& options, const level::DataPaths& paths,
                     std::ostream& err, const std::filesystem::path& settingsFile) {
  // The checks and the loading of the replay come before the window session, so a bad replay file
  // ends with status 2 and no window appears.
  if (!OutputsSafe(options, paths, err)) {
    return 2;
  }
  std::optional<Replay> replay;
  if (!options.replayPath.empty()) {
    try {
      replay = LoadReplay(options.replayPath);
    } catch (const ReplayError& e) {
      err << "scrollin: " << options.replayPath << ": " << e.what() << '\n';
      return 2;
    }
  }
  try {
    WindowSession session;
    WindowHost& host = session.Host();
    SessionOptions sessionOptions = WindowOptionsFor(options, paths, settingsFile);
    // A replay must repeat the random numbers of its own run; live play takes a new seed from the
    // time of day.
    sessionOptions.seed = replay ? replay->seed : platform::MillisecondsOfDay();
    std::optional<ReplayDriver> driver;
    if (replay) {
      // Time passes in the window; of its own events only the close box counts.
      driver.emplace(*replay, std::nullopt, [&host](int64_t deadline) -> std::optional<HostEvent> {
        while (true) {
          // Other window events are dropped and the wait starts again with the same deadline.
          // Because the deadline is a point in time and not a duration, dropped events do not
          // delay the next tick, and the player's keys cannot disturb the replay.
          std::optional<HostEvent> event = host.NextEvent(deadline);
          if (!event || event->kind == EventKind::Close || event->kind == EventKind::Stop) {
            return event;
          }
        }
      });
      // The driver takes the place of both the window's events and its input devices. The session
      // gets only its address, so the driver must live until Run has returned.
      sessionOptions.events = &*driver;
      sessionOptions.devices = &*driver;
    }
    std::optional<Recorder> recorder;
    if (!options.recordPath.empty()) {
      try {
        // The seed has been set above in either case, so reading the optional is valid; the
        // recording needs it to be replayed later.
        recorder.emplace(options.recordPath, *sessionOptions.seed);
      } catch (const std::exception& e) {
        err << "scrollin: " << e.what() << '\n';
        return 2;
      }
      sessionOptions.observer = &*recorder;
    }
    // Driver and recorder are attached between Start and Run: they take the loop and the form from
    // the started session, and must have them before the first tick of Run.
    session.Start(sessionOptions);
    if (driver) {
      driver->Attach(session.GetLoop());
      driver->onBind = [&session](const KeyBindings& keys) {
        Settings now = session.Form().CurrentSettings();
        now.keys = keys;
        session.Form().SetSettings(now);
      };
    }
    if (recorder) {
      recorder->Attach(session.GetLoop(), session.Form());
    }
    session.Run();
    if (recorder && !recorder->Finish()) {
      err << "scrollin: the recording " << options.recordPath
          << " could not be written completely\n";
      return 1;
    }
    // Reached after any run that ended normally, whether the player quit or the replay ran out.
    // Exceptions from the session, such as a failed start, give status 1 below.
    return 0;
  } catch (const std::exception& e) {
    err << "scrollin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace shell
