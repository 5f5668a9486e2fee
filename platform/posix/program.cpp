/*
 * Passes the arguments on as they came and names no locale.
 */
#include "platform/program.h"

namespace platform {

std::vector<std::string> StartProgram(int argc, char** argv) {
  // With argc 0 there is no name to skip.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string UserInterfaceLocale() { return {}; }

}  // namespace platform
