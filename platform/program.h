#pragma once

#include <string>
#include <vector>

// How the system hands the program its start: the command line, the standard streams and the
// language of the user interface.
namespace platform {

// The arguments after the program's name, as UTF-8. On Windows they are read wide (argv holds
// them in the ANSI code page, which cannot hold every name), and the standard streams are made
// ready: a windowed program started from a console prints to that console, and both streams
// are binary, so output is byte for byte the same as on Linux.
std::vector<std::string> StartProgram(int argc, char** argv);

// The user interface's language as a locale name ("cs_CZ"), for a system whose locale is not in
// the environment; empty where the environment's LC_ALL, LC_MESSAGES and LANG decide.
std::string UserInterfaceLocale();

}  // namespace platform
