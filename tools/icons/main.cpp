// icons <icon-folder> <window-icon.inc>: writes the application icon at every hicolor size as
// <size>.png, and the window's 32 x 32 icon as a C++ array initialiser.
#include <png.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datagen/icon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 32;

// 8-bit RGBA, no time stamp: the same icon always gives the same bytes.
void WritePng(const std::filesystem::path& path, int size, const std::vector<uint8_t>& rgba) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    throw std::runtime_error("cannot write " + path.string());
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot encode " + path.string());
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) {
    png_write_row(png, &rgba[static_cast<size_t>(y) * size * 4]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) {
    throw std::runtime_error("cannot write " + path.string());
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
      WritePng(std::filesystem::path(argv[1]) / (std::to_string(size) + ".png"), size,
               datagen::IconRgba(size));
    }
    WriteInclude(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
