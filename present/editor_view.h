#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/types.h"
#include "platform/surface.h"

namespace present {
class Presentation;

// What the level editor's screen shows, as the editor has it now: the layout with the view on
// it, what the pointer and the choice are on, the proof's verdict and its route or its mark,
// and the status and help texts, already in the player's language.
struct EditorPicture {
  enum class Verdict : uint8_t { Searching, Finishable, Unfinishable };

  const std::array<game::PlatformSpan, game::kPlatformSlots>* platforms = nullptr;
  int32_t scrollX = 0;         // world x of the screen's left edge, 0 to kMaxScrollX
  std::optional<int> chosen;   // the slot the keys work on
  std::optional<int> hovered;  // the slot under the pointer
  // A platform the last edit would have put where the layout's limits do not let it: drawn as
  // a crossed outline until the next edit, or the release of the drag that it was.
  std::optional<game::TRect> refused;  // world coordinates
  int32_t grid = 0;                    // grid step in pixels; 0: no grid
  Verdict verdict = Verdict::Searching;
  const std::vector<game::TPoint>* route = nullptr;  // the player's world positions, frame by frame
  // The slot marked when Unfinishable; without one, the finish pad is marked.
  std::optional<int> unreachable;
  std::string status;                 // the status line: pointer, count, grid, kind, verdict
  std::string help;                   // the help line of the keys
  std::string note;                   // what the last step said (a refusal, a save); may be empty
  std::vector<std::string> longHelp;  // the longer help, one line each; empty: not shown
};

// The colours the editor draws over the world in, picked apart from everything the game's
// pictures hold.
inline constexpr platform::Rgb kEditorRouteInk{255, 40, 200};
inline constexpr platform::Rgb kEditorChosenInk{255, 200, 0};
inline constexpr platform::Rgb kEditorHoverInk{255, 255, 255};
inline constexpr platform::Rgb kEditorSwingInk{90, 200, 255};
inline constexpr platform::Rgb kEditorRefusedInk{255, 60, 30};
inline constexpr platform::Rgb kEditorGridInk{200, 210, 236};
// The verdict's sign in the status line.
inline constexpr platform::Rgb kEditorFinishableInk{40, 200, 80};
inline constexpr platform::Rgb kEditorUnfinishableInk{230, 40, 40};
inline constexpr platform::Rgb kEditorSearchingInk{240, 180, 40};

// The bottom of the box of the status, help and note lines at the top of the screen: a click
// above it is not on the world. The pads at the bottom stay in sight.
inline constexpr int32_t kEditorStatusBottom = 56;

// Draws the editor's frame on the back surface and presents it. `view` is the state the scene
// draws from, owned by the caller for the backdrop it holds (Presentation::CreatePozadi); its
// view, platforms and pads are set here. The world is drawn by the game's own scene steps (sky,
// finish arrow, platforms with their gifts and the pads, level sign), swinging platforms at rest.
void DrawEditor(Presentation& presentation, game::GameState& view, const EditorPicture& picture);

}  // namespace present
