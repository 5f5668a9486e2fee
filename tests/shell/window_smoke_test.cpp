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
#include <functional>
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

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How long the test waits for the X server, the window manager or the program before it takes
// what it waits for as not coming: generous for a two-core machine busy with other builds. Every
// wait ends as soon as its condition holds, so a quick machine never pays for it.
constexpr std::chrono::milliseconds kPatience = 30s;

// Whether `condition` came to hold within `limit`, looked at every 50 ms.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
}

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
    dir_ = test_system::MakeTempFolder("scrollin_smoke");
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    // The server picks a display no other server holds and writes its number once it takes
    // clients. A number of our own choosing can be one that another test (of this run or of a
    // build beside it) holds: that server then stays, ours ends at once, and both tests drive one
    // display, each seeing the other's window. Without -noreset the server starts afresh each
    // time its last client leaves, dropping a client still connecting (openbox, while the test
    // looks for it with xprop).
    const fs::path number = dir_ / "display.txt";
    xvfb_ = Spawn(
        {"sh", "-c", "exec Xvfb -displayfd 3 -noreset -screen 0 \"$1\" -nolisten tcp 3>\"$0\"",
         number.string(), screen_},
        {}, (dir_ / "xvfb.txt").string());
    ASSERT_TRUE(xvfb_.Started());
    std::string line;
    const bool ready = WaitUntil([&] {
      line = ReadAll(number);
      return line.find('\n') != std::string::npos || xvfb_.WaitFor(0ms).has_value();
    });
    ASSERT_TRUE(ready && line.find('\n') != std::string::npos)
        << "Xvfb did not start: " << ReadAll(dir_ / "xvfb.txt");
    display_ = ":" + line.substr(0, line.find('\n'));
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
    return Output("DISPLAY=" + display_ + " timeout " + std::to_string(kPatience.count() / 1000) +
                  " xdotool " + args + " 2>/dev/null");
  }

  // openbox on the display, once it manages it: it names its check window on the root window
  // after it has taken over the root's map requests, so a window mapped from then on gets its
  // frame and its place from it.
  void StartWindowManager() {
    windowManager_ = Spawn({"openbox"}, {"DISPLAY=" + display_}, (dir_ / "openbox.txt").string());
    ASSERT_TRUE(windowManager_.Started());
    ASSERT_TRUE(WaitUntil([&] {
      return Output("DISPLAY=" + display_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                 .find("window id") != std::string::npos;
    })) << "openbox did not take over "
        << display_ << ": " << ReadAll(dir_ / "openbox.txt") << "Xvfb "
        << (xvfb_.WaitFor(0ms) ? "has ended" : "runs") << ": " << ReadAll(dir_ / "xvfb.txt");
  }

  // The game's window id, once it shows.
  std::string FindWindow() {
    std::string window = Xdo("search --sync --onlyvisible --name '^scrollin'");
    return window.substr(0, window.find('\n'));
  }

  // The window's pixels once `wanted` holds for them, else the last ones seen within the test's
  // patience (which the checks after it then find wrong).
  std::vector<uint32_t> CaptureWhen(
      const std::string& window, const std::string& name,
      const std::function<bool(const std::vector<uint32_t>&)>& wanted) {
    std::vector<uint32_t> pixels;
    WaitUntil([&] {
      pixels = Capture(display_, window, dir_ / name);
      return wanted(pixels);
    });
    return pixels;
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
  // The program reports its first picture, in a line of its own, once it is on the screen.
  WaitUntil([&] {
    const std::string errors = ReadAll(dir_ / "stderr.txt");
    const size_t at = errors.find("first frame ");
    return at != std::string::npos && errors.find('\n', at) != std::string::npos;
  });
  const std::vector<uint32_t> menu =
      CaptureWhen(window, "menu.xwd",
                  [](const std::vector<uint32_t>& p) { return !p.empty() && Black(p) < 0.5; });
  ASSERT_EQ(menu.size(), 640u * 480u) << "the window's drawing area is 640 x 480";
  EXPECT_LT(Black(menu), 0.5) << "the menu picture is shown";
  {
    const std::string errors = ReadAll(dir_ / "stderr.txt");
    EXPECT_NE(errors.find(" window-surface\n"), std::string::npos) << errors;
  }

  Xdo("windowfocus --sync " + window);
  Xdo("key --window " + window + " space");
  const std::vector<uint32_t> play =
      CaptureWhen(window, "play.xwd", [&](const std::vector<uint32_t>& p) {
        return p.size() == menu.size() && Differing(menu, p) > 0.5;
      });
  // A window that has gone differs from the menu too.
  ASSERT_EQ(play.size(), menu.size()) << "the window is still there";
  EXPECT_GT(Differing(menu, play), 0.5) << "Space leaves the menu for play";

  Xdo("key --window " + window + " Escape");
  const std::vector<uint32_t> again =
      CaptureWhen(window, "again.xwd",
                  [&](const std::vector<uint32_t>& p) { return Differing(menu, p) < 0.2; });
  EXPECT_LT(Differing(menu, again), 0.2) << "Esc brings the menu back";

  ASSERT_EQ(game_.WaitFor(0ms), std::nullopt) << "the game ended by itself";
  game_.End();  // SDL turns it into the window's close command
  const std::optional<int> status = game_.WaitFor(kPatience);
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
  const std::vector<uint32_t> twice =
      CaptureWhen(window, "twice.xwd",
                  [](const std::vector<uint32_t>& p) { return !p.empty() && Black(p) < 0.5; });
  EXPECT_NE(Xdo("getwindowname " + window).find("a winter jump-and-shoot game"), std::string::npos)
      << "the English caption";
  ASSERT_EQ(twice.size(), 1280u * 960u) << "twice the picture on a 1600 x 1200 desktop";
  EXPECT_LT(Black(twice), 0.5) << "the menu picture is shown";

  Xdo("windowfocus --sync " + window);
  Xdo("key --window " + window + " alt+Return");
  // Two whole steps, 1280 x 960, in the middle: 160 black columns left and right, 120 black rows
  // above and below.
  const auto blackBorders = [](const std::vector<uint32_t>& p) {
    auto at = [&](size_t x, size_t y) { return p[y * 1600 + x]; };
    return (at(159, 600) | at(1440, 600) | at(800, 119) | at(800, 1080) | at(0, 0)) == 0u;
  };
  const auto middleRow = [](const std::vector<uint32_t>& p) {
    return std::vector<uint32_t>(p.begin() + 600 * 1600, p.begin() + 601 * 1600);
  };
  const std::vector<uint32_t> full =
      CaptureWhen(window, "full.xwd", [&](const std::vector<uint32_t>& p) {
        return p.size() == 1600u * 1200u && blackBorders(p) && Black(middleRow(p)) < 0.5;
      });
  ASSERT_EQ(full.size(), 1600u * 1200u) << "full screen";
  EXPECT_TRUE(blackBorders(full)) << "black borders";
  EXPECT_LT(Black(middleRow(full)), 0.5) << "the picture across the middle row";

  Xdo("key --window " + window + " alt+Return");
  EXPECT_EQ(CaptureWhen(window, "back.xwd",
                        [](const std::vector<uint32_t>& p) { return p.size() == 1280u * 960u; })
                .size(),
            1280u * 960u)
      << "back to the window's own size";

  // Resized by hand to 1100 x 750: the picture fills 1000 x 750, 50 black columns either side.
  Xdo("windowsize --sync " + window + " 1100 750");
  const auto blackSides = [](const std::vector<uint32_t>& p) {
    return (p[375 * 1100 + 49] | p[375 * 1100 + 1050]) == 0u;
  };
  const auto pictureBetween = [](const std::vector<uint32_t>& p) {
    return (p[375 * 1100 + 50] | p[375 * 1100 + 1049]) != 0u;
  };
  const std::vector<uint32_t> resized =
      CaptureWhen(window, "resized.xwd", [&](const std::vector<uint32_t>& p) {
        return p.size() == 1100u * 750u && blackSides(p) && pictureBetween(p);
      });
  ASSERT_EQ(resized.size(), 1100u * 750u);
  EXPECT_TRUE(blackSides(resized)) << "black either side";
  EXPECT_TRUE(pictureBetween(resized)) << "the picture between";

  // "Quit" stands in picture pixels 275..363 x 412..455; its middle (319, 434) lies at window
  // pixel (50 + 319 * 1000 / 640, 434 * 750 / 480) = (548, 678). A mouse choice quits at once.
  // The click lands where the pointer is, so it waits until the pointer is there.
  ASSERT_EQ(game_.WaitFor(0ms), std::nullopt) << "the game ended by itself";
  Xdo("mousemove --sync --window " + window + " 548 678");
  Xdo("click --window " + window + " 1");
  const std::optional<int> status = game_.WaitFor(kPatience);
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
    // Where the drawing area lies, and the frame the window manager put round it.
    std::string info;
    std::string extents;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool framed = false;
    const auto look = [&] {
      info = Output("DISPLAY=" + display_ + " xwininfo -id " + window);
      auto field = [&info](const std::string& name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? -99999 : std::atoi(info.c_str() + at + name.size());
      };
      extents = Output("DISPLAY=" + display_ + " xprop -id " + window + " _NET_FRAME_EXTENTS");
      const size_t eq = extents.find('=');
      framed = eq != std::string::npos && std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d",
                                                      &left, &right, &top, &bottom) == 4;
      x = field("Absolute upper-left X:") - left;
      y = field("Absolute upper-left Y:") - top;
      w = field("Width:") + left + right;
      h = field("Height:") + top + bottom;
    };
    // The window manager frames and places the window as it maps it; until then the checks
    // below would see a window without either.
    WaitUntil([&] {
      look();
      return framed && top > 0 && x >= 0 && y >= 0 && std::abs(x - (1366 - x - w)) <= 1 &&
             std::abs(y - (768 - y - h)) <= 1;
    });
    ASSERT_TRUE(framed) << row.name << ": " << extents;
    EXPECT_GT(top, 0) << row.name << ": a title bar";
    EXPECT_GE(x, 0) << row.name << "\n" << info << extents;
    EXPECT_GE(y, 0) << row.name << ": the title bar is on screen\n" << info << extents;
    EXPECT_LE(std::abs(x - (1366 - x - w)), 1) << row.name << ": centred\n" << info << extents;
    EXPECT_LE(std::abs(y - (768 - y - h)), 1) << row.name << ": centred\n" << info << extents;
    EXPECT_EQ(Capture(display_, window, dir_ / "small.xwd").size(), 640u * 480u) << row.name;
    game_.End();
    ASSERT_TRUE(game_.WaitFor(kPatience).has_value()) << row.name;
    const std::string errors = ReadAll(dir_ / "stderr.txt");
    EXPECT_EQ(errors.find("does not fit the screen") != std::string::npos, row.saysSo)
        << row.name << ": " << errors;
  }
}

}  // namespace
