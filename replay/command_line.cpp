#include "replay/command_line.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "level/numbers.h"
#include "present/language_rule.h"
#include "replay/replay.h"

namespace shell {

namespace {

// A count of at most 19 digits, as the command line has always taken them.
bool ParseCount(std::string_view text, uint64_t& value) {
  const std::optional<uint64_t> parsed =
      text.size() <= 19 ? level::ParseDecimalCount(text) : std::nullopt;
  if (!parsed) {
    return false;
  }
  value = *parsed;
  return true;
}

}  // namespace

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
           "  --settings SOUBOR    soubor nastavení (v okně: jinak settings.ini v\n"
           "                       $XDG_CONFIG_HOME/scrollin, nebo vedle uložené hry v ./files\n"
           "                       či --user-dir; bez okna: jen ke čtení, jinak výchozí)\n"
           "Přehrávaný záznam (--replay, v okně i bez něj) ukládá a nahrává hru, rekordy\n"
           "a nastavení ve vlastní nové složce v $TMPDIR (jinak /tmp), kterou na konci smaže.\n"
           "Začíná prázdná, nebo s kopií souborů z --user-dir a --settings; soubory hráče\n"
           "přehrávání nikdy nečte ani nemění.\n"
           "\n"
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
         "A replay (--replay, in the window or not) saves, loads and keeps records and\n"
         "settings in a fresh folder of its own in $TMPDIR (else /tmp), removed at its end.\n"
         "It starts empty, or with copies of the files of --user-dir and --settings; a\n"
         "replay never reads or changes the player's own files.\n"
         "\n"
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

std::string VersionText() { return std::string("scrollin ") + SCROLLIN_VERSION + "\n"; }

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
    if (arg == "--help" || arg == "-h") {
      line.mode = CommandLine::Mode::Help;
      // The help speaks the language asked for, where one is asked for rightly.
      for (size_t i = 0; i + 1 < args.size(); ++i) {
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
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        throw std::invalid_argument(arg + " needs a value");
      }
      return args[++i];
    };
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
      if (rendererGiven || (text != "gpu" && text != "surface")) {
        throw std::invalid_argument(rendererGiven ? "--renderer is given twice"
                                                  : "--renderer needs gpu or surface, not '" +
                                                        EscapeBytes(text) + "'");
      }
      rendererGiven = true;
      o.present = text == "gpu" ? platform::PresentPath::Gpu : platform::PresentPath::Surface;
    } else if (arg == "--lang") {
      const std::string& text = value();
      const std::optional<present::Language> language = present::LanguageNamed(text);
      if (o.language || !language) {
        throw std::invalid_argument(o.language
                                        ? "--lang is given twice"
                                        : "--lang needs cs or en, not '" + EscapeBytes(text) + "'");
      }
      o.language = language;
    } else if (arg == "--scale") {
      windowOnly.push_back(arg);
      uint64_t n = 0;
      const std::string& text = value();
      if (o.scale || !ParseCount(text, n) || n < 1 || n > uint64_t{kMaxWindowScale}) {
        throw std::invalid_argument(o.scale ? "--scale is given twice"
                                            : "--scale needs a whole number from 1 to " +
                                                  std::to_string(kMaxWindowScale) + ", not '" +
                                                  EscapeBytes(text) + "'");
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
                                            : "--ticks needs a whole number, not '" +
                                                  EscapeBytes(text) + "'");
      }
      o.ticks = n;
    } else if (arg == "--trace") {
      headlessOnly.push_back(arg);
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
      const size_t colon = text.find(':');
      Screenshot shot;
      if (colon == std::string::npos ||
          !ParseCount(std::string_view(text).substr(0, colon), shot.tick) ||
          colon + 1 == text.size()) {
        throw std::invalid_argument("--screenshot needs N:PATH, not '" + EscapeBytes(text) + "'");
      }
      shot.path = text.substr(colon + 1);
      o.screenshots.push_back(shot);
    } else {
      throw std::invalid_argument("unknown argument '" + EscapeBytes(arg) + "'");
    }
  }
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
  if (replay && record &&
      std::filesystem::weakly_canonical(o.replayPath, ignored) ==
          std::filesystem::weakly_canonical(o.recordPath, ignored)) {
    throw std::invalid_argument("--record would overwrite the file that --replay reads");
  }
  return line;
}
}  // namespace shell
