#include "shell/test_play.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "editor/layout_file.h"
#include "game/printable.h"
#include "level/level.h"
#include "platform/atomic_file.h"
#include "platform/os/files.h"
#include "present/text_catalogue.h"
#include "shell/scratch_folder.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The window's events as the test play's game gets them: Esc ends the play instead of opening
// the menu, and so does the build of the level after the finish, before its first frame.
class TestPlayEvents final : public EventSource {
 public:
  TestPlayEvents(EventSource& events, std::function<bool()> finished)
      : events_(events), finished_(std::move(finished)) {}

  std::optional<HostEvent> NextEvent(int64_t deadlineMs) override {
    if (finished_()) {
      ended_ = true;
      return HostEvent{EventKind::Stop};
    }
    std::optional<HostEvent> event = events_.NextEvent(deadlineMs);
    if (event && event->kind == EventKind::KeyDown && event->key == kKeyEsc) {
      ended_ = true;
      return HostEvent{EventKind::Stop};
    }
    return event;
  }

  // The play ended by Esc or by the finish, not by the host.
  bool Ended() const { return ended_; }

 private:
  EventSource& events_;
  std::function<bool()> finished_;
  bool ended_ = false;
};

}  // namespace

TestPlayEnd TestPlay(const TestPlaySurroundings& around, const editor::Layout& layout) {
  const ScratchFolder folder("scrollin-testplay-", "the test play's files", around.temp);
  const fs::path layouts = folder.Path() / "levels";
  std::error_code ec;
  fs::create_directory(layouts, ec);
  platform::AtomicFileWriter files;
  if (!editor::SaveLayout(files, level::LayoutPath(layouts, 0), layout)) {
    throw std::runtime_error("cannot write the layout into " +
                             game::EscapeControls(platform::Utf8(layouts)));
  }
  std::unique_ptr<Program> program;
  TestPlayEvents events(around.events, [&program] {
    // The finish has advanced the level; the build that follows switches the game tick on.
    return program != nullptr && program->form.State().Level != 0 &&
           program->timers.Enabled(game::TimerId::DXTimer1);
  });
  Surroundings surroundings{
      around.clock,   events,  around.window,
      around.devices, nullptr, {around.paths.data, folder.Path() / "player", false, layouts},
      around.audio};
  surroundings.language = around.language;
  surroundings.settings = around.settings;
  // The test play's own hint says how to go back; the controls hint would cover it.
  surroundings.settings.hint = false;
  surroundings.present = around.present;
  program = std::make_unique<Program>(surroundings);
  // The host stops following the game before it goes, whatever ends the play.
  struct Following {
    const std::function<void(Program*)>& drawing;
    ~Following() {
      if (drawing) {
        drawing(nullptr);
      }
    }
  } following{around.drawing};
  if (around.drawing) {
    around.drawing(program.get());
  }
  TestPlayEnd end;
  end.settings = around.settings;
  if (!program->StartUp(around.seed)) {
    end.how = program->form.QuitRequested() ? TestPlayEnd::How::Quit : TestPlayEnd::How::Stopped;
    return end;
  }
  // Straight into play, as Space in the menu after start-up does.
  program->form.FormKeyDown(kKeySpace, false);
  program->presentation.ShowHint(present::Say(around.language, present::Text::EditorTestPlayHint));
  const bool quit = program->loop.Run();
  end.how = quit             ? TestPlayEnd::How::Quit
            : events.Ended() ? TestPlayEnd::How::Back
                             : TestPlayEnd::How::Stopped;
  end.settings = program->form.CurrentSettings();
  end.settings.hint = around.settings.hint;
  return end;
}

}  // namespace shell
