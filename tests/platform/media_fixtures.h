#pragma once

// Small media files made by the tests themselves: solid-colour pictures, WAVE files with a
// hand-written header, and a temporary folder that is removed again.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image_io.h"
#include "platform/surface.h"
#include "tests/system/system.h"

namespace media_fixtures {

class TempFolder {
 public:
  TempFolder() : root_(test_system::MakeTempFolder("scrollin-media")) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  std::filesystem::path Write(const std::filesystem::path& relative,
                              const std::vector<uint8_t>& bytes) const {
    std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      throw std::runtime_error("cannot write " + file.string());
    }
    return file;
  }

  std::vector<uint8_t> Read(const std::filesystem::path& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  }

  // Keeps the first `size` bytes of a file.
  void Truncate(const std::filesystem::path& relative, size_t size) const {
    std::vector<uint8_t> bytes = Read(relative);
    bytes.resize(std::min(size, bytes.size()));
    Write(relative, bytes);
  }

 private:
  std::filesystem::path root_;
};

// Tests that open an audio device use SDL's silent dummy driver, whatever the machine has.
inline void UseDummyAudio() { test_system::SetEnv("SDL_AUDIODRIVER", "dummy"); }

// A 24-bit picture of one colour.
inline platform::Surface Solid(int32_t width, int32_t height, platform::Rgb colour) {
  platform::Surface picture = platform::Surface::Create(width, height, 24);
  picture.Fill(colour);
  return picture;
}

// Writes a picture as BMP or JPEG, by the file's ending.
inline void WritePicture(const TempFolder& folder, const std::filesystem::path& relative,
                         const platform::Surface& picture) {
  std::filesystem::path file = folder.Root() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::string ending = relative.extension().string();
  const platform::RgbImage image = platform::ImageFromSurface(picture.Sdl());
  if (ending == ".jpg" || ending == ".JPG") {
    folder.Write(relative, platform::EncodeJpeg(image, 95));
  } else {
    platform::WriteBmp(image, file);
  }
}

// A RIFF WAVE of 16-bit mono PCM at 22050 Hz holding `frames` samples of a quiet square wave.
inline std::vector<uint8_t> WavBytes(uint32_t frames) {
  std::vector<uint8_t> out;
  out.reserve(44 + 2 * static_cast<size_t>(frames));
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<uint8_t>(t[i]));
    }
  };
  const uint32_t dataSize = frames * 2;
  tag("RIFF");
  u32(36 + dataSize);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);          // PCM
  u16(1);          // mono
  u32(22050);      // rate
  u32(22050 * 2);  // bytes per second
  u16(2);          // block
  u16(16);         // bits
  tag("data");
  u32(dataSize);
  for (uint32_t i = 0; i < frames; ++i) {
    u16(static_cast<uint16_t>((i / 50) % 2 ? 1000 : -1000));
  }
  return out;
}

}  // namespace media_fixtures
