// icons <icon-folder> <window-icon.inc>: writes the application icon at every hicolor size as
// <size>.png, and the window's 32 x 32 icon as a C++ array initialiser.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/png.h"
#include "tools/datagen/icon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 32;

void WriteIcon(const std::filesystem::path& path, int size, const std::vector<uint8_t>& rgba) {
  std::string error;
  if (!platform::WritePngRgba(platform::Utf8(path), size, size, rgba, error)) {
    throw std::runtime_error(error);
  }
}

void WriteInclude(const std::filesystem::path& path) {
  const std::vector<uint8_t> rgba = datagen::IconRgba(kWindowIconSize);
  std::ofstream out(path, std::ios::binary);
  out << "// The window's icon, " << kWindowIconSize << " x " << kWindowIconSize
      << " RGBA, made by tools/icons; do not edit.\n";
  for (size_t i = 0; i < rgba.size(); ++i) {
    out << static_cast<int>(rgba[i]) << (i % 16 == 15 ? ",\n" : ",");
  }
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icons <icon-folder> <window-icon.inc>\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    for (int size : kSizes) {
      WriteIcon(std::filesystem::path(argv[1]) / (std::to_string(size) + ".png"), size,
                datagen::IconRgba(size));
    }
    WriteInclude(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
