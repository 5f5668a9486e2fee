/*
 * Runs the editor in a window until the player or the host ends it. Run waits for events up to the
 * next tick, passes them to the screen, and after each event or tick carries out the request the
 * screen may have left. Saves ask first unless the layout is proven finishable, and a test play
 * takes over the window until it returns. While a play is drawing, fonts and screen mode changes
 * go to its presentation instead of the editor's. EditInWindow builds the host and the session and
 * ties them together before the loop starts.
 */
#include "shell/editor_session.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "editor/layout_file.h"
#include "level/level.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "present/editor_view.h"
#include "shell/test_play.h"
#include "shell/window_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// An error while looking counts as no file instead of throwing, and so does a folder. The answer
// only chooses the screen's opening note.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// With no layout named, the player's own is both opened and saved. A named one is opened where it
// lies but saved under its file name in the user's levels folder: maps/tower.txt goes to
// levels/tower.txt, and the original is left alone unless it lies there itself.
EditorFiles EditorFilesFor(const level::DataPaths& paths, const fs::path& layout) {
  const fs::path levels = paths.user / "levels";
  if (layout.empty()) {
    const fs::path own = level::LayoutPath(levels, 0);
    return {own, own};
  }
  return {layout, levels / layout.filename()};
}

// Members are built in the order the class declares them, whatever the order here: files_ has to
// come before screen_, which reads both paths from it. The boxes get the language before the
// surface is started, since a failure there puts up a box at once.
EditorSession::EditorSession(const EditorSurroundings& around, const fs::path& layout)
    : around_(around),
      files_(EditorFilesFor(around.paths, layout)),
      timers_(around.clock),
      boxes_(timers_, around.events, around.window),
      // Silent: the editor plays no sound; its test play opens the device for itself.
      presentation_(boxes_,
                    present::PresentationOptions{around.paths.data, false, 32, around.language}),
      screen_(editor::LoadLayout(files_.open), files_.saveTo, Exists(files_.open)),
      settings_(around.settings) {
  boxes_.SetLanguage(around.language);
  presentation_.SetPresentSink(around.present);
  presentation_.ReloadCatalogue(0);
  try {
    presentation_.StartSurface(editorBits_, view_);
  } catch (const std::exception& e) {
    // The world is drawn without its backdrop.
    boxes_.ShowError(e.what());
  }
}

EditorSession::~EditorSession() = default;

// Looked up on each call, so the font changes over as soon as a test play starts or stops drawing.
platform::Font* EditorSession::TextFont() {
  return playing_ != nullptr ? playing_->presentation.TextFont() : presentation_.TextFont();
}

// The window's depth is noted in either case, the editor's only when the editor itself is drawing.
// After a switch from 32 to 16 bits during a play the two differ, which is how TestPlayNow knows
// that it must start the surface again.
void EditorSession::ScreenModeChanged(int bits) {
  windowBits_ = bits;
  if (playing_ != nullptr) {
    playing_->presentation.StartSurface(bits, playing_->form.State());
    return;
  }
  editorBits_ = bits;
  presentation_.StartSurface(bits, view_);
}

void EditorSession::Draw() {
  // The picture points into the screen, so it is built and drawn in one statement, with no change
  // between.
  present::DrawEditor(presentation_, view_, screen_.Picture(around_.language));
}

void EditorSession::Tick() {
  int scroll = 0;
  // The arrows count only while the window is active. Keyboard and joystick are joined, and left
  // and right held together cancel out to 0.
  if (active_) {
    game::InputStates keyboard;
    game::InputStates joystick;
    around_.devices.Sample(keyboard, joystick);
    const game::InputStates held = keyboard | joystick;
    scroll = (held[game::StateRight] ? 1 : 0) - (held[game::StateLeft] ? 1 : 0);
  }
  screen_.Tick(scroll);
  Draw();
}

// The new settings are in place before the callback runs, and it gets the old ones beside them.
// Equal settings stop here, so it is called for real changes only.
void EditorSession::KeepSettings(const Settings& now) {
  if (now == settings_) {
    return;
  }
  const Settings before = settings_;
  settings_ = now;
  if (around_.settingsKept) {
    around_.settingsKept(now, before);
  }
}

bool EditorSession::MayClose() {
  if (!screen_.Unsaved()) {
    return true;
  }
  // A close of the window under the box ends the box and the editor with it.
  return boxes_.Ask(present::Question::QuitUnsaved) || boxes_.Stopped();
}

void EditorSession::Save() {
  const editor::Proof::Verdict verdict = screen_.Proof().Result();
  if (verdict != editor::Proof::Verdict::Finishable) {
    const bool yes = boxes_.Ask(verdict == editor::Proof::Verdict::Unfinishable
                                    ? present::Question::SaveUnfinishable
                                    : present::Question::SaveUnproven);
    // Looked at before the answer: if the window was closed under the box, nothing is saved and
    // CarryOut is told to end the loop.
    if (boxes_.Stopped()) {
      ended_ = true;
      return;
    }
    if (!yes) {
      return;
    }
  }
  platform::AtomicFileWriter files;
  // The folder is made first, and without it no save is tried. Either failure reaches the screen
  // as a failed save, which keeps the layout unsaved.
  const bool written = level::MakeFolder(files_.saveTo.parent_path()) &&
                       editor::SaveLayout(files, files_.saveTo, screen_.Model().Platforms());
  screen_.Saved(written);
}

// Returns once the play is over: true goes on editing, false ends the loop. The play is given the
// layout as it stands, saved or not.
bool EditorSession::TestPlayNow() {
  TestPlaySurroundings play{around_.clock, around_.events, around_.window, around_.devices,
                            around_.paths};
  play.language = around_.language;
  play.settings = settings_;
  play.audio = around_.audio;
  // Each play gets the next seed: from 1000 the first has 1000 and the second 1001.
  play.seed = around_.seed + static_cast<uint32_t>(testPlays_);
  play.present = around_.present;
  // Tells the session which program is drawing, so that TextFont and ScreenModeChanged can turn to
  // it.
  play.drawing = [this](Program* program) { playing_ = program; };
  play.temp = around_.temp;
  ++testPlays_;
  TestPlayEnd end;
  // The game hides the pointer in full screen; the editor needs it.
  around_.window.ShowPointerInFullScreen(false);
  try {
    end = TestPlay(play, screen_.Model().Platforms());
  } catch (const std::exception& e) {
    // A play that throws counts as a return to the editor with the settings unchanged, so
    // KeepSettings finds nothing to keep and the reason appears in the note.
    end.how = TestPlayEnd::How::Back;
    end.settings = settings_;
    screen_.TestPlayFailed(e.what());
  }
  // Cleared after a throw as well as after a normal end, and before anything else is done with the
  // window; otherwise fonts and mode changes would go to a program that is gone.
  playing_ = nullptr;
  around_.window.ShowPointerInFullScreen(true);
  KeepSettings(end.settings);
  // A switch of the screen during the play left the editor's surface at the old depth.
  if (editorBits_ != windowBits_) {
    editorBits_ = windowBits_;
    presentation_.StartSurface(editorBits_, view_);
  }
  switch (end.how) {
    case TestPlayEnd::How::Back:
      return true;
    case TestPlayEnd::How::Quit:
      // The window's close in play closes the editor too, once nothing unsaved is lost.
      if (MayClose()) {
        closedByPlayer_ = true;
        return false;
      }
      return true;
    case TestPlayEnd::How::Stopped:
      break;
  }
  // Reached when the play was stopped. closedByPlayer_ is not set here, so Run does not report a
  // close by the player.
  return false;
}

// Takes at most one request and returns false when the loop has to end. A save can end it too,
// through ended_.
bool EditorSession::CarryOut() {
  switch (screen_.TakeRequest()) {
    case EditorScreen::Request::None:
      break;
    case EditorScreen::Request::Save:
      Save();
      break;
    case EditorScreen::Request::TestPlay:
      if (!TestPlayNow()) {
        return false;
      }
      // Draws at once, so the play's last picture does not stay until the next tick.
      Draw();
      break;
    case EditorScreen::Request::Quit:
      if (MayClose()) {
        closedByPlayer_ = true;
        return false;
      }
      break;
  }
  return !ended_;
}

bool EditorSession::Run(const std::function<void()>& show) {
  around_.window.ShowPointerInFullScreen(true);
  // The first picture is drawn before `show` is called, so there is something to see when the
  // window appears.
  Draw();
  if (show) {
    show();
  }
  int64_t due = around_.clock.NowMs() + kEditorTickMs;
  for (;;) {
    // No event means that the tick is due. If it was due at 1000 and the clock says 1050, the next
    // one is counted from 1050. Events leave the due time as it is.
    const std::optional<HostEvent> event = around_.events.NextEvent(due);
    if (!event) {
      // A late tick is not made up: the next one counts from now.
      due = std::max(due, around_.clock.NowMs()) + kEditorTickMs;
      Tick();
      if (!CarryOut()) {
        return closedByPlayer_;
      }
      continue;
    }
    switch (event->kind) {
      case EventKind::Stop:
        // A stop ends the editor without asking about unsaved changes, unlike a close.
        return false;
      case EventKind::Close:
        if (MayClose()) {
          return true;
        }
        break;
      case EventKind::KeyDown:
        // Alt+Enter is used up here and does not reach the screen. The change is made on a copy,
        // because KeepSettings compares it with the settings in force.
        if (event->key == kKeyEnter && event->alt) {
          Settings now = settings_;
          now.fullScreen = !now.fullScreen;
          around_.window.ToggleFullScreen();
          KeepSettings(now);
        } else {
          screen_.KeyDown(event->key, event->ctrl);
        }
        break;
      case EventKind::MouseDown:
        screen_.MouseDown(event->x, event->y, event->secondary);
        break;
      case EventKind::MouseUp:
        screen_.MouseUp(event->x, event->y, event->secondary);
        break;
      case EventKind::MouseMove:
        screen_.MouseMove(event->x, event->y);
        break;
      case EventKind::Wheel:
        screen_.Wheel(event->wheel);
        break;
      case EventKind::Activated:
      case EventKind::Deactivated:
        active_ = event->kind == EventKind::Activated;
        break;
      case EventKind::CloseBox:
      case EventKind::Answer:
        break;
    }
    // Done after each event and not just on ticks, so a request is carried out before the next key
    // can replace it.
    if (!CarryOut()) {
      return closedByPlayer_;
    }
  }
}

// One host serves as clock, events, window and devices. It is declared first and so destroyed
// last, after the session that uses it. Exceptions end here, with the message on stderr and 1 as
// the result; a normal end gives 0, however the editor was closed.
int EditInWindow(const SessionOptions& options, const fs::path& layout) {
  try {
    WindowHost host;
    host.SetLanguage(options.language);
    host.ChooseWindow(options.present, options.window);
    SettingsKeeper keeper(options.settingsFile, [](const std::string& line) {
      std::fprintf(stderr, "scrollin: %s\n", line.c_str());
    });
    EditorSurroundings around{host, host, host, host, options.paths};
    around.language = options.language;
    around.settings = options.settings;
    around.present = [&host](const platform::Surface& picture) { host.ShowFrame(picture); };
    around.settingsKept = [&keeper](const Settings& now, const Settings& before) {
      // The keeper takes the old settings first, the reverse of the callback's order.
      keeper.Keep(before, now);
    };
    around.seed = platform::MillisecondsOfDay();
    EditorSession session(around, layout);
    // Both hooks need the session, so they are set after it is built, and before Run shows the
    // window.
    host.SetFontSource([&session] { return session.TextFont(); });
    host.onScreenMode = [&session](int bits) { session.ScreenModeChanged(bits); };
    session.Run([&host] { host.Show(); });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrollin: %s\n", e.what());
    return 1;
  }
}

}  // namespace shell
