// The real program in a real window on a virtual X display: it starts and shows the menu through
// the window surface, Space starts play, Esc goes back to the menu, and the system's close command
// ends it cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/system/system.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard error goes to `errorFile` when one is named. The display and the video driver are
// the test's to give.
test_system::Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& errorFile = "") {
  return test_system::Child(args, {"DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS"}, env, errorFile);
}

std::string Output(const std::string& command) { return test_system::CommandOutput(command); }

uint32_t Be32(const std::string& data, size_t at) {
  return (uint32_t(uint8_t(data[at])) << 24) | (uint32_t(uint8_t(data[at + 1])) << 16) |
         (uint32_t(uint8_t(data[at + 2])) << 8) | uint32_t(uint8_t(data[at + 3]));
}

// The window's pixels as xwd dumps them (32 bits a pixel, colour bits only); empty on failure.
std::vector<uint32_t> Capture(const std::string& display, const std::string& window,
                              const fs::path& file) {
  const std::string cmd =
      "DISPLAY=" + display + " xwd -silent -id " + window + " -out '" + file.string() + "'";
  if (std::system(cmd.c_str()) != 0) {
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 100) {
    return {};
  }
  const uint32_t headerSize = Be32(data, 0);
  const uint32_t width = Be32(data, 16);
  const uint32_t height = Be32(data, 20);
  const uint32_t byteOrder = Be32(data, 28);
  const uint32_t bitsPerPixel = Be32(data, 44);
  const uint32_t bytesPerLine = Be32(data, 48);
  const uint32_t colourMask = Be32(data, 56) | Be32(data, 60) | Be32(data, 64);
  const uint32_t colours = Be32(data, 76);
  const size_t start = headerSize + size_t(colours) * 12;
  if (bitsPerPixel != 32 || start + size_t(bytesPerLine) * height > data.size()) {
    return {};
  }
  std::vector<uint32_t> pixels;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = start + size_t(y) * bytesPerLine + size_t(x) * 4;
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) {
        const uint32_t byte = uint8_t(data[at + size_t(i)]);
        v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
      }
      pixels.push_back(v & colourMask);
    }
  }
  return pixels;
}

double Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) {
    return 1.0;
  }
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    n += a[i] != b[i] ? 1 : 0;
  }
  return double(n) / double(a.size());
}

double Black(const std::vector<uint32_t>& a) {
  size_t n = 0;
  for (uint32_t v : a) {
    n += v == 0 ? 1 : 0;
  }
  return a.empty() ? 1.0 : double(n) / double(a.size());
}

class WindowSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) {
      GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(OnPath("xdotool") && OnPath("xwd")) << "xdotool and xwd are needed with Xvfb";
    display_ = ":" + std::to_string(120 + test_system::ProcessId() % 500);
    dir_ =
        fs::temp_directory_path() / ("scrollin_smoke_" + std::to_string(test_system::ProcessId()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", screen_, "-nolisten", "tcp"}, {});
    ASSERT_TRUE(xvfb_.Started());
    const fs::path socket = "/tmp/.X11-unix/X" + display_.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) {
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start on " << display_;
  }

  void TearDown() override {
    game_.Kill();
    game_.WaitFor(2000ms);
    for (test_system::Child* child : {&windowManager_, &xvfb_}) {
      child->End();
      child->WaitFor(2000ms);
    }
    if (!dir_.empty()) {
      fs::remove_all(dir_);
    }
  }

  std::string Xdo(const std::string& args) {
    return Output("DISPLAY=" + display_ + " timeout 10 xdotool " + args + " 2>/dev/null");
  }

  // openbox on the display, given a moment to take it over.
  void StartWindowManager() {
    windowManager_ = Spawn({"openbox"}, {"DISPLAY=" + display_}, (dir_ / "openbox.txt").string());
    ASSERT_TRUE(windowManager_.Started());
    std::this_thread::sleep_for(1000ms);
  }

  // The game's window id, once it shows.
  std::string FindWindow() {
    std::string window = Xdo("search --sync --onlyvisible --name '^scrollin'");
    return window.substr(0, window.find('\n'));
  }

  std::string screen_ = "800x600x24";
  std::string display_;
  fs::path dir_;
  test_system::Child xvfb_;
  test_system::Child game_;
  test_system::Child windowManager_;
};

// The sanitizers' options for the game, with leak checking off.
std::string AsanWithoutLeaks() {
  // Under the sanitizers, the display stack's software renderer leaves blocks at exit that its
  // JIT-compiled code allocated and LeakSanitizer cannot attribute; the program's own leaks are
  // the in-process tests' business.
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
         "detect_leaks=0";
}

// The program beside this test's build folder.
fs::path Program() {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return self.parent_path().parent_path().parent_path() / "app" / "scrollin";
}

TEST_F(WindowSmoke, ShowsTheMenuPlaysOnSpaceReturnsOnEscAndEndsOnClose) {
  const fs::path program = Program();
  ASSERT_TRUE(fs::exists(program)) << program;
  // The copied data as a portable folder, named on the command line. No GPU on a virtual display:
  // the game presents through the window surface by itself.
  const std::string files = (dir_ / "files").string();
  game_ = Spawn({program.string(), "--data", files, "--user-dir", files},
                {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "SCROLLIN_FIRST_FRAME_REPORT=1",
                 AsanWithoutLeaks()},
                (dir_ / "stderr.txt").string());
  ASSERT_TRUE(game_.Started());

  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  std::this_thread::sleep_for(1500ms);
  const std::vector<uint32_t> menu = Capture(display_, window, dir_ / "menu.xwd");
  ASSERT_EQ(menu.size(), 640u * 480u) << "the window's drawing area is 640 x 480";
  EXPECT_LT(Black(menu), 0.5) << "the menu picture is shown";
  {
    std::ifstream report(dir_ / "stderr.txt");
    const std::string errors((std::istreambuf_iterator<char>(report)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(errors.find(" window-surface\n"), std::string::npos) << errors;
  }

  Xdo("windowfocus --sync " + window);
  Xdo("key --window " + window + " space");
  std::this_thread::sleep_for(1000ms);
  const std::vector<uint32_t> play = Capture(display_, window, dir_ / "play.xwd");
  EXPECT_GT(Differing(menu, play), 0.5) << "Space leaves the menu for play";

  Xdo("key --window " + window + " Escape");
  std::this_thread::sleep_for(1000ms);
  const std::vector<uint32_t> again = Capture(display_, window, dir_ / "again.xwd");
  EXPECT_LT(Differing(menu, again), 0.2) << "Esc brings the menu back";

  ASSERT_EQ(game_.WaitFor(0ms), std::nullopt) << "the game ended by itself";
  game_.End();  // SDL turns it into the window's close command
  const std::optional<int> status = game_.WaitFor(5000ms);
  ASSERT_TRUE(status.has_value()) << "the game did not end on close";
  EXPECT_EQ(*status, 0);
}

// A desktop with room for twice the picture, under a real window manager: the window opens at
// twice the picture's size, full screen scales in whole steps with black around, a window resized
// by hand shows the picture in its largest 4:3 area, and a click on "Quit" there still quits.
class LargeDesktop : public WindowSmoke {
 protected:
  LargeDesktop() { screen_ = "1600x1200x24"; }
};

TEST_F(LargeDesktop, OpensTwiceAsLargeFitsFullScreenAndResizesWithTheMouseMappedBack) {
  if (!OnPath("openbox")) {
    GTEST_SKIP() << "openbox is not installed";
  }
  const fs::path program = Program();
  ASSERT_TRUE(fs::exists(program)) << program;
  StartWindowManager();
  const std::string files = (dir_ / "files").string();
  game_ = Spawn({program.string(), "--data", files, "--user-dir", files, "--lang", "en"},
                {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", AsanWithoutLeaks()},
                (dir_ / "stderr.txt").string());
  ASSERT_TRUE(game_.Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  std::this_thread::sleep_for(1500ms);
  EXPECT_NE(Xdo("getwindowname " + window).find("a winter jump-and-shoot game"), std::string::npos)
      << "the English caption";
  const std::vector<uint32_t> twice = Capture(display_, window, dir_ / "twice.xwd");
  ASSERT_EQ(twice.size(), 1280u * 960u) << "twice the picture on a 1600 x 1200 desktop";
  EXPECT_LT(Black(twice), 0.5) << "the menu picture is shown";

  Xdo("windowfocus --sync " + window);
  Xdo("key --window " + window + " alt+Return");
  std::this_thread::sleep_for(1500ms);
  const std::vector<uint32_t> full = Capture(display_, window, dir_ / "full.xwd");
  ASSERT_EQ(full.size(), 1600u * 1200u) << "full screen";
  // Two whole steps, 1280 x 960, in the middle: 160 black columns left and right, 120 black rows
  // above and below.
  auto at = [&](size_t x, size_t y) { return full[y * 1600 + x]; };
  EXPECT_EQ(at(159, 600) | at(1440, 600) | at(800, 119) | at(800, 1080) | at(0, 0), 0u)
      << "black borders";
  EXPECT_LT(Black(std::vector<uint32_t>(full.begin() + 600 * 1600, full.begin() + 601 * 1600)), 0.5)
      << "the picture across the middle row";

  Xdo("key --window " + window + " alt+Return");
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(Capture(display_, window, dir_ / "back.xwd").size(), 1280u * 960u)
      << "back to the window's own size";

  // Resized by hand to 1100 x 750: the picture fills 1000 x 750, 50 black columns either side.
  Xdo("windowsize --sync " + window + " 1100 750");
  std::this_thread::sleep_for(1500ms);
  const std::vector<uint32_t> resized = Capture(display_, window, dir_ / "resized.xwd");
  ASSERT_EQ(resized.size(), 1100u * 750u);
  EXPECT_EQ(resized[375 * 1100 + 49] | resized[375 * 1100 + 1050], 0u) << "black either side";
  EXPECT_NE(resized[375 * 1100 + 50] | resized[375 * 1100 + 1049], 0u) << "the picture between";

  // "Quit" stands in picture pixels 275..363 x 412..455; its middle (319, 434) lies at window
  // pixel (50 + 319 * 1000 / 640, 434 * 750 / 480) = (548, 678). A mouse choice quits at once.
  ASSERT_EQ(game_.WaitFor(0ms), std::nullopt) << "the game ended by itself";
  Xdo("mousemove --window " + window + " 548 678");
  std::this_thread::sleep_for(300ms);
  Xdo("click --window " + window + " 1");
  const std::optional<int> status = game_.WaitFor(5000ms);
  ASSERT_TRUE(status.has_value()) << "the click on Quit did not end the game";
  EXPECT_EQ(*status, 0);
}

}  // namespace

namespace {

// A laptop's desktop, under a real window manager: neither twice the picture nor a kept 8 times
// fit, so the window opens at the picture's own size with its frame and title bar on screen.
class SmallDesktop : public WindowSmoke {
 protected:
  SmallDesktop() { screen_ = "1366x768x24"; }
};

TEST_F(SmallDesktop, AWindowTooLargeForTheScreenIsLoweredAndOpensWhollyOnIt) {
  if (!OnPath("openbox") || !OnPath("xwininfo")) {
    GTEST_SKIP() << "openbox and xwininfo are needed";
  }
  const fs::path program = Program();
  ASSERT_TRUE(fs::exists(program)) << program;
  StartWindowManager();
  const std::string files = (dir_ / "files").string();
  {
    std::ofstream settings(dir_ / "settings.ini");
    settings << "[Settings]\nscale=8\n";
  }
  struct Row {
    const char* name;
    std::vector<std::string> args;
    bool saysSo;
  };
  const Row rows[] = {
      {"--scale 2", {"--scale", "2"}, true},
      {"a kept scale of 8", {"--settings", (dir_ / "settings.ini").string()}, false},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {program.string(), "--data", files, "--user-dir", files};
    args.insert(args.end(), row.args.begin(), row.args.end());
    game_ = Spawn(args, {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", AsanWithoutLeaks()},
                  (dir_ / "stderr.txt").string());
    ASSERT_TRUE(game_.Started());
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << row.name << ": no window appeared";
    std::this_thread::sleep_for(1500ms);
    // Where the drawing area lies, and the frame the window manager put round it.
    const std::string info = Output("DISPLAY=" + display_ + " xwininfo -id " + window);
    auto field = [&info](const std::string& name) {
      const size_t at = info.find(name);
      return at == std::string::npos ? -99999 : std::atoi(info.c_str() + at + name.size());
    };
    const std::string extents =
        Output("DISPLAY=" + display_ + " xprop -id " + window + " _NET_FRAME_EXTENTS");
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    const size_t eq = extents.find('=');
    ASSERT_NE(eq, std::string::npos) << row.name << ": " << extents;
    ASSERT_EQ(
        std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom), 4)
        << extents;
    EXPECT_GT(top, 0) << row.name << ": a title bar";
    const int x = field("Absolute upper-left X:") - left;
    const int y = field("Absolute upper-left Y:") - top;
    const int w = field("Width:") + left + right;
    const int h = field("Height:") + top + bottom;
    EXPECT_GE(x, 0) << row.name << "\n" << info << extents;
    EXPECT_GE(y, 0) << row.name << ": the title bar is on screen\n" << info << extents;
    EXPECT_LE(std::abs(x - (1366 - x - w)), 1) << row.name << ": centred\n" << info << extents;
    EXPECT_LE(std::abs(y - (768 - y - h)), 1) << row.name << ": centred\n" << info << extents;
    EXPECT_EQ(Capture(display_, window, dir_ / "small.xwd").size(), 640u * 480u) << row.name;
    game_.End();
    ASSERT_TRUE(game_.WaitFor(5000ms).has_value()) << row.name;
    std::ifstream report(dir_ / "stderr.txt");
    const std::string errors((std::istreambuf_iterator<char>(report)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(errors.find("does not fit the screen") != std::string::npos, row.saysSo)
        << row.name << ": " << errors;
  }
}

}  // namespace
