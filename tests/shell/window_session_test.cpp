// The window session on SDL's dummy drivers (no display, no sound card needed).
#include "shell/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "present/presentation.h"
#include "shell/window_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The window's own events, ended with Stop after `deadlines` deadlines have passed.
class StopAfterDeadlines : public EventSource {
 public:
  StopAfterDeadlines(EventSource& window, int deadlines) : window_(window), left_(deadlines) {}
  std::optional<HostEvent> NextEvent(int64_t deadlineMs) override {
    if (left_ == 0) {
      return HostEvent{EventKind::Stop};
    }
    std::optional<HostEvent> event = window_.NextEvent(deadlineMs);
    if (!event) {
      --left_;
    }
    return event;
  }

 private:
  EventSource& window_;
  int left_;
};

// Opening the audio device can wait a long time where there is no sound card, so the window
// opens it after the first picture is shown, and the sounds loaded at start-up play from then.
TEST(WindowSessionTest, TheAudioDeviceOpensAfterTheFirstPicture) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path dir = fs::temp_directory_path() / ("scrollin_session_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir / "files", fs::copy_options::recursive);

  WindowSession session;
  StopAfterDeadlines events(session.Host(), 3);
  SessionOptions options;
  options.events = &events;
  options.seed = 1;
  options.paths = level::DataPaths::Portable(dir / "files");
  session.Start(options);
  EXPECT_FALSE(session.Presentation().AudioOpen()) << "open before anything was shown";
  session.Run();
  EXPECT_TRUE(session.Presentation().AudioOpen()) << "not open after the first pictures";
  const present::SoundEntry* jump = session.Presentation().Sounds().FindOrNull("skok");
  ASSERT_NE(jump, nullptr);
  ASSERT_NE(jump->ready, nullptr);
  EXPECT_NE(jump->ready->Chunk(), nullptr) << "a sound loaded at start-up stayed silent";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace shell
