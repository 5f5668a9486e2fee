#include "shell/session.h"

// Program entry: plays the game in its window.
int main() { return shell::PlayInWindow(); }
