#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The seven sounds, synthesised: short, clean, mono 16-bit PCM, normalised to a fixed peak.
namespace datagen {

constexpr int kSampleRate = 22050;
constexpr double kPeak = 0.89;  // about -1 dB full scale, so nothing clips

struct Sound {
  std::string file;              // name below files/sounds
  std::vector<int16_t> samples;  // mono, kSampleRate
};

std::vector<Sound> AllSounds();

// The canonical 44-byte RIFF/WAVE header and the samples, little-endian.
void WriteWav(const Sound& sound, const std::filesystem::path& path);

}  // namespace datagen
