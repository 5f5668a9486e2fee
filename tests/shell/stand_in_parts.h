#pragma once

#include "shell/form1.h"
#include "support/recording_services.h"

// The main window's parts for tests that run it without the program's own presentation and level
// files: the recording services stand in for every service of the rules unless a test hands one
// of its own. The program builds the real parts in shell/program.cpp; a new part goes there and
// here.
namespace shelltest {

inline shell::Form1Parts StandInParts(game::RecordingServices& services,
                                      shell::Operations& operations, shell::InputDevices& devices,
                                      shell::WindowControl& window, game::Timers* timers = nullptr,
                                      game::Dialogs* dialogs = nullptr,
                                      game::Sequences* sequences = nullptr) {
  return shell::Form1Parts{services,
                           services,
                           services,
                           timers != nullptr ? *timers : services,
                           dialogs != nullptr ? *dialogs : services,
                           sequences != nullptr ? *sequences : services,
                           operations,
                           devices,
                           window};
}

}  // namespace shelltest
