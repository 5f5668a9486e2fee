#include "app/run_program.h"

// The browser page's entry: window play only. Replays and recordings run in the native program
// and in the one for node (main.cpp), which the golden replays hold to the same results.
int main(int argc, char** argv) { return app::RunProgram(argc, argv, {}); }
