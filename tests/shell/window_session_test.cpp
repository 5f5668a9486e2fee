// The window session on SDL's dummy drivers (no display, no sound card needed).
#include "shell/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "present/presentation.h"
#include "shell/window_host.h"
#include "tests/system/system.h"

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

// A session on a copy of the data, seeded, that stops after `deadlines` deadlines of its loop.
class WindowSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_system::SetEnvUnlessSet("SDL_VIDEODRIVER", "dummy");
    test_system::SetEnvUnlessSet("SDL_AUDIODRIVER", "dummy");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Start(int deadlines) {
    events_.emplace(session_.Host(), deadlines);
    SessionOptions options;
    options.events = &*events_;
    options.seed = 1;
    options.paths = level::DataPaths::Portable(dir_ / "files");
    session_.Start(options);
  }

  const fs::path dir_ =
      fs::temp_directory_path() / ("scrollin_session_" + std::to_string(test_system::ProcessId()));
  WindowSession session_;
  std::optional<StopAfterDeadlines> events_;
};

// Opening the audio device can wait a long time where there is no sound card, so the window
// opens it after the first picture is shown, and the sounds loaded at start-up play from then.
TEST_F(WindowSessionTest, TheAudioDeviceOpensAfterTheFirstPicture) {
  Start(3);
  EXPECT_FALSE(session_.Presentation().AudioOpen()) << "open before anything was shown";
  session_.Run();
  EXPECT_TRUE(session_.Presentation().AudioOpen()) << "not open after the first pictures";
  const present::SoundEntry* jump = session_.Presentation().Sounds().FindOrNull("skok");
  ASSERT_NE(jump, nullptr);
  ASSERT_NE(jump->ready, nullptr);
  EXPECT_NE(jump->ready->Chunk(), nullptr) << "a sound loaded at start-up stayed silent";
}

// The game's start-up runs before the window is made: the menu's first interval then passes
// while the desktop makes the window, and the first picture follows it at once.
TEST_F(WindowSessionTest, TheWindowOpensWhenTheStartUpIsDone) {
  Start(1);
  EXPECT_FALSE(session_.Host().WindowOpen()) << "made before the game's start-up";
  session_.Run();
  EXPECT_TRUE(session_.Host().WindowOpen());
}

}  // namespace
}  // namespace shell
