#pragma once

#include "editor/route.h"
#include "game/game_state.h"
#include "game/types.h"

// What the route finder's search and its replays share: how an input becomes keys, and where the
// birds are parked.
namespace route {

// The keyboard states of one frame's input.
game::InputStates Keys(const Input& in);

// Every bird and its hit point far left of and above the world.
void ParkBirds(game::GameState& s);

}  // namespace route
