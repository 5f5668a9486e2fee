#include "level/level.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "game/rules.h"
#include "game/wrap.h"
#include "level/ini.h"
#include "level/numbers.h"

namespace level {

namespace {

using game::Context;
using game::GameState;
using game::TimerId;
namespace wrap = game::wrap;

// What every build resets, whatever the level: the player back on the start pad, the view at the
// left end, the level's progress cleared. Jump, swing and BlinkPhase are left alone on purpose.
void ResetPlayerAndView(GameState& s) {
  s.LevelDone = false;
  game::PutOnStartPad(s);
  s.DeathSoundPlayed = false;
  s.FrameCount = 0;
  s.JumpTick = 0;
}

void SwitchToGameTick(Context& ctx) {
  if (!ctx.state.MenuStart) {
    ctx.timers.SetEnabled(TimerId::DXTimer1, true);
    ctx.timers.SetEnabled(TimerId::MenuTimer, false);
    ctx.timers.SetEnabled(TimerId::timer1, false);
  }
}

// A throw in flight ends with the build: the gift is neither drawn nor hits anything.
void EndThrow(GameState& s) {
  s.ShotReady = true;
  s.ShotBox = {};
}

void HandOverToRestartTimer(Context& ctx) {
  ctx.timers.SetEnabled(TimerId::timer1, true);
  ctx.timers.SetEnabled(TimerId::DXTimer1, false);
}

void BuildLevelZero(Context& ctx, const DataPaths& paths) {
  GameState& s = ctx.state;
  ctx.assets.ReloadCatalogue(s.Level);
  s.BirdCount = 10;
  s.Score = 0;
  s.Dead = false;
  LoadLevel(ctx, paths, 0);
  game::NactiSouradnice(s);
  ResetPlayerAndView(s);
  s.Health = 100;
  SwitchToGameTick(ctx);
  s.Ammo = 7;
  EndThrow(s);
  s.MenuStart = false;
}

void BuildLaterLevel(Context& ctx, const DataPaths& paths, uint8_t n) {
  GameState& s = ctx.state;
  ctx.assets.ReloadCatalogue(s.Level);
  ctx.assets.CreatePozadi(s);
  // Levels 1 to 4 have fixed bird counts; level 5 adds five birds at every build, and the count
  // wraps after 256 birds by the bird count rule.
  s.BirdCount = n == kLastLevel ? wrap::Add(s.BirdCount, 5) : 10 + 5 * n;
  s.Dead = false;
  // The shipped levels 1 to 5 share the layout of level 1; a layout set may give each its own.
  LoadLevel(ctx, paths, paths.layouts.empty() ? 1 : n);
  game::NactiSouradnice(s);
  ResetPlayerAndView(s);
  if (s.Health == 0) {
    s.Health = 100;
  }
  SwitchToGameTick(ctx);
  EndThrow(s);
  s.MenuStart = false;
}

}  // namespace

Layout ReadLayout(const std::filesystem::path& path) {
  // An unreadable file counts as a missing one: no platforms, no message.
  const IniFile file = IniFile::Load(path).value_or(IniFile{});
  const auto xs = file.ReadSection("X");
  const auto ys = file.ReadSection("Y");
  const auto x2s = file.ReadSection("X2");
  auto value = [](const std::unordered_map<std::string, std::string>& keys,
                  const std::string& key) {
    auto found = keys.find(key);
    return found == keys.end() ? 0 : ParseInteger(found->second).value_or(0);
  };
  Layout layout{};
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    const std::string index = std::to_string(i);
    layout[i].X = value(xs, "x" + index);
    layout[i].Y = value(ys, "y" + index);
    layout[i].X2 = value(x2s, "x" + index);
  }
  return layout;
}

void LoadLevel(Context& ctx, const DataPaths& paths, uint8_t n) {
  GameState& s = ctx.state;
  s.Platforms = ReadLayout(LayoutFile(paths, n));
  s.GiftPresent.fill(true);
  game::PlaceBirds(s, ctx.random);
}

void CREATELEVEL(Context& ctx, const DataPaths& paths, uint8_t n) {
  // Our choice for numbers above 5, which only a hand-edited saved game can bring: they are the
  // last level, which repeats. Level follows, so the pictures come from an existing folder and a
  // finish of this level leads on to another build instead of leaving the summary up for good.
  if (n > kLastLevel) {
    n = kLastLevel;
    ctx.state.Level = kLastLevel;
  }
  if (n == 0) {
    BuildLevelZero(ctx, paths);
  } else {
    BuildLaterLevel(ctx, paths, n);
  }
}

void KonecLevelu(Context& ctx, const DataPaths& paths, platform::FileWriter& files, uint8_t n) {
  GameState& s = ctx.state;
  ctx.scene.DrawSummary(s);
  const int32_t gifts = wrap::Trunc(static_cast<double>(s.Score) / 50.0);
  // Written whether or not it beats the stored record; a failure changes nothing in the game.
  if (MakeUserFolder(paths)) {
    static_cast<void>(
        WriteString(files, LayoutPath(paths.user, n), "Rekord", "Darky", std::to_string(gifts)));
  }
  HandOverToRestartTimer(ctx);
}

void timer1Timer(Context& ctx, const DataPaths& paths) {
  GameState& s = ctx.state;
  ++s.RestartTicks;
  if (s.RestartTicks > 2) {
    s.RestartTicks = 0;
    CREATELEVEL(ctx, paths, s.Level);
  }
}

void EnterPressed(Context& ctx, const DataPaths& paths) {
  // Only the level summary ends early; RestartTicks keeps what it has counted, so the next pause
  // may be shorter. That is how the game has always behaved.
  if (ctx.state.LevelDone) {
    CREATELEVEL(ctx, paths, ctx.state.Level);
  }
}

void LevelSequences::LevelFinishSequence(Context& ctx) {
  GameState& s = ctx.state;
  if (s.Level != kLastLevel) {
    ++s.Level;
    s.LevelCounter = wrap::Add(s.LevelCounter, 1);
    KonecLevelu(ctx, paths_, files_, static_cast<uint8_t>(s.Level - 1));
  } else {
    KonecLevelu(ctx, paths_, files_, kLastLevel);
    s.LevelCounter = wrap::Add(s.LevelCounter, 1);
  }
}

void LevelSequences::GameOverSequence(Context& ctx) {
  GameState& s = ctx.state;
  s.Health = 0;
  s.Ammo = 7;
  game::PlaceHealthBar(s);
  ctx.scene.KresliStatus(s, ctx.timers.FrameRate());
  ctx.scene.DrawGameOver(s);
  if (!s.DeathSoundPlayed) {
    if (ctx.controls.zvuky) {
      ctx.audio.Play("die", false);
    }
    s.DeathSoundPlayed = true;
  }
  HandOverToRestartTimer(ctx);
}

}  // namespace level
