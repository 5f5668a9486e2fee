// datagen <output-folder>: writes the game's whole data set (pictures, sounds, layouts).
#include <cstdio>
#include <exception>

#include "tools/datagen/datagen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen <output-folder>\n");
    return 2;
  }
  try {
    auto written = datagen::WriteDataSet(argv[1]);
    std::printf("datagen: %zu files written to %s\n", written.size(), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
