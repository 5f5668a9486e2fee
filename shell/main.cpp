#include <cstdio>

// Program entry; the window and its loop arrive with the shell.
int main() {
  std::puts("scrollin: the window is not built yet");
  return 0;
}
