/*
 * Stands in for the game's services by writing each request as one line of text to log, which
 * tests then compare or search. Note takes a callable and runs it only while recording, so the
 * text is formed from the state as it is at the moment of the call. Timer switches, input sets,
 * backdrop numbers and frame sizes are handled outside Note, so code that depends on them behaves
 * the same with recording off.
 */
#include "support/recording_services.h"

#include <cctype>
#include <string>

namespace game {

namespace {

// Written as left, top, right, bottom without spaces, so a rectangle stays one word within a log
// line.
std::string Rect(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> RecordingServices::Lines(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    // Matching is by leading text only, so a short prefix gathers several kinds of line: "draw b"
    // finds both birds and blood. The result holds copies and stays valid when log grows.
    if (line.starts_with(prefix)) {
      out.push_back(line);
    }
  }
  return out;
}

void RecordingServices::DrawSky(const GameState& s) {
  Note([&] { return std::string("draw sky " + std::to_string(s.BackdropX)); });
}
void RecordingServices::DrawFinishArrow(const GameState& s) {
  Note([&] { return std::string("draw arrow " + std::to_string(s.BlinkPhase)); });
}
void RecordingServices::DrawPlatforms(const GameState&) {
  Note([&] { return std::string("draw platforms"); });
}
// The position is copied into the text at once, so moving the bird after this call does not change
// the recorded line. Bird 3 at (3, 6) gives "draw bird 3 3,6".
void RecordingServices::DrawBird(const GameState& s, int bird) {
  Note([&] {
    return std::string("draw bird " + std::to_string(bird) + " " + std::to_string(s.Birds[bird].x) +
                       "," + std::to_string(s.Birds[bird].y));
  });
}
void RecordingServices::DrawPlayer(const GameState& s) {
  Note([&] {
    return std::string("draw player " + s.PlayerSprite + " " + std::to_string(s.PlayerFrame) + " " +
                       std::to_string(s.PlayerX) + "," + std::to_string(s.PlayerY));
  });
}
void RecordingServices::DrawLevelStrip(const GameState&) {
  Note([&] { return std::string("draw level"); });
}
void RecordingServices::KresliStatus(const GameState& s, int32_t rate) {
  Note([&] {
    return std::string("draw status " + std::to_string(s.Health) + " " + std::to_string(s.Ammo) +
                       " " + std::to_string(rate));
  });
}
void RecordingServices::DrawHealthBar(const GameState& s) {
  Note([&] { return std::string("draw health " + Rect(s.HealthBar)); });
}
void RecordingServices::DrawSummary(const GameState&) {
  Note([&] { return std::string("draw summary"); });
}
void RecordingServices::DrawGameOver(const GameState&) {
  Note([&] { return std::string("draw gameover"); });
}
void RecordingServices::DrawShot(const GameState& s) {
  Note([&] {
    return std::string("draw shot " + std::to_string(s.ShotX) + "," + std::to_string(s.ShotY));
  });
}
void RecordingServices::kreslinaboje(const GameState& s) {
  Note([&] { return std::string("draw ammo " + std::to_string(s.Ammo)); });
}
// The position comes from the arguments and only the frame from the state; worldX is logged as
// passed, with no scroll taken off.
void RecordingServices::DrawBlood(const GameState& s, int32_t worldX, int32_t y) {
  Note([&] {
    return std::string("draw blood " + std::to_string(s.BloodFrame) + " " + std::to_string(worldX) +
                       "," + std::to_string(y));
  });
}
void RecordingServices::ClearToBlack() {
  Note([&] { return std::string("clear"); });
}
void RecordingServices::DrawMenuPicture() {
  Note([&] { return std::string("draw menu"); });
}
void RecordingServices::DrawFlake(const GameState& s, int flake) {
  Note([&] {
    return std::string("draw flake " + std::to_string(flake) + " " +
                       std::to_string(s.Flakes[flake].x) + "," + std::to_string(s.Flakes[flake].y));
  });
}
void RecordingServices::XdrawLens(TPoint p) {
  Note([&] { return std::string("draw lens " + std::to_string(p.x) + "," + std::to_string(p.y)); });
}
void RecordingServices::DrawMenuCursor(const GameState& s) {
  Note([&] { return std::string("draw cursor " + std::to_string(s.MenuCursorY)); });
}
void RecordingServices::Present() {
  Note([&] { return std::string("present"); });
}

// The wait flag becomes part of the leading words, so the prefix "sound wait " finds only waiting
// sounds while "sound " finds both sorts.
void RecordingServices::Play(std::string_view name, bool wait) {
  Note([&] {
    return std::string(std::string(wait ? "sound wait " : "sound ") + std::string(name));
  });
}
// The # keeps sounds asked for by number apart from those asked for by name.
void RecordingServices::PlayIndex(int32_t index, bool wait) {
  Note([&] {
    return std::string(std::string(wait ? "sound wait #" : "sound #") + std::to_string(index));
  });
}

void RecordingServices::SetEnabled(TimerId timer, bool on) {
  auto& slot = timers_[static_cast<size_t>(timer)];
  // Only a real change is logged; asking for the state a timer already has leaves no line. The
  // slot is updated outside Note, so Enabled stays right without recording.
  if (slot != on) {
    slot = on;
    Note([&] { return "timer " + std::string(TimerName(timer)) + (on ? " on" : " off"); });
  }
}
bool RecordingServices::Enabled(TimerId timer) const { return timers_[static_cast<size_t>(timer)]; }

// The prepared sets are copied and not used up, so every later call hands out the same input until
// the test changes them.
void RecordingServices::UpdateInput(InputStates& keyboard, InputStates& joystick) {
  joystick = nextJoystick;
  keyboard = nextKeyboard;
  Note([&] { return std::string("input"); });
}

void RecordingServices::ReloadCatalogue(uint8_t level) {
  // The uint8_t is promoted to an integer by to_string, so level 3 is logged as "reload 3" and not
  // as a character.
  Note([&] { return std::string("reload " + std::to_string(level)); });
}
void RecordingServices::CreatePozadi(GameState& state) {
  // Counting up before assigning makes the first backdrop 1, and each new one differs from the one
  // before, so a test can see that it was made again.
  state.BackdropSurface = ++backdrops_;
  Note([&] { return std::string("backdrop"); });
}
FrameSize RecordingServices::PictureFrameSize(std::string_view name) {
  return SameName(name, "ptak") ? birdFrame : FrameSize{};
}

void RecordingServices::ShowMessage(Message message) {
  Note([&] { return "message " + std::string(MessageName(message)); });
}
void RecordingServices::ShowInformation(Message message) {
  Note([&] { return "information " + std::string(MessageName(message)); });
}

// Nothing is played and the context is left untouched: the call returns at once, and the log line
// is the only trace of it.
void RecordingServices::LevelFinishSequence(Context&) {
  Note([&] { return std::string("level finish"); });
}
void RecordingServices::GameOverSequence(Context&) {
  Note([&] { return std::string("game over"); });
}

}  // namespace game
