#include "tools/datagen/sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "tools/datagen/canvas.h"

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDt = 1.0 / kSampleRate;

using Wave = std::vector<double>;

Wave Silence(double seconds) { return Wave(static_cast<size_t>(seconds * kSampleRate), 0.0); }

// Attack and release ramps at the ends keep every sound free of clicks.
void Fade(Wave& w, double attack, double release) {
  size_t a = static_cast<size_t>(attack * kSampleRate);
  size_t r = static_cast<size_t>(release * kSampleRate);
  for (size_t i = 0; i < w.size(); ++i) {
    double g = 1.0;
    if (i < a) {
      g = static_cast<double>(i) / a;
    }
    if (i + r >= w.size() && r > 0) {
      g = std::min(g, static_cast<double>(w.size() - 1 - i) / r);
    }
    w[i] *= g;
  }
}

std::vector<int16_t> Normalise(const Wave& w) {
  double peak = 0;
  for (double v : w) {
    if (!std::isfinite(v)) {
      throw std::runtime_error("a synthesised sound went out of range");
    }
    peak = std::max(peak, std::fabs(v));
  }
  std::vector<int16_t> out;
  out.reserve(w.size());
  double gain = peak > 0 ? kPeak / peak : 0.0;
  for (double v : w) {
    out.push_back(static_cast<int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0)));
  }
  return out;
}

// One-pole low-pass, for taking the edge off noise and square waves.
void LowPass(Wave& w, double cutoff) {
  double a = 1.0 - std::exp(-2.0 * kPi * cutoff * kDt);
  double y = 0;
  for (double& v : w) {
    y += a * (v - y);
    v = y;
  }
}

// Jump: a quick upward whoop, a soft square wave sweeping up an octave and a half.
Wave Jump() {
  Wave w = Silence(0.20);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = i * kDt;
    double f = 260 * std::pow(2.0, t / 0.2 * 1.5);
    phase += f * kDt;
    double sq = std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0;
    w[i] = (0.6 * sq + 0.4 * std::sin(2 * kPi * phase)) * std::exp(-t * 9);
  }
  LowPass(w, 3500);
  Fade(w, 0.004, 0.03);
  return w;
}

// Ouch: a short voice-like "au", a buzzing tone through two vowel resonances, falling in pitch.
Wave Ouch() {
  Wave w = Silence(0.32);
  double phase = 0;
  double r1 = 0;
  double v1 = 0;
  double r2 = 0;
  double v2 = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = i * kDt;
    double f = 420 - 200 * (t / 0.32) + 12 * std::sin(2 * kPi * 22 * t);
    phase += f * kDt;
    double saw = 2.0 * std::fmod(phase, 1.0) - 1.0;
    // Two resonators sliding from "a" (700, 1200 Hz) to "u" (350, 800 Hz).
    double k = std::min(1.0, t / 0.22);
    double f1 = 700 - 350 * k;
    double f2 = 1200 - 400 * k;
    double w1 = 2 * kPi * f1 * kDt;
    double w2 = 2 * kPi * f2 * kDt;
    v1 += w1 * (saw - r1) - 0.12 * v1;
    r1 += w1 * v1;
    v2 += w2 * (saw - r2) - 0.15 * v2;
    r2 += w2 * v2;
    double env = std::min(1.0, t / 0.02) * std::exp(-std::max(0.0, t - 0.12) * 9);
    w[i] = (r1 + 0.5 * r2) * env;
  }
  Fade(w, 0.005, 0.04);
  return w;
}

// Death: a slow sad fall of four notes, each a little bell with a falling tail.
Wave Death() {
  Wave w = Silence(1.1);
  const double notes[4] = {523.25, 440.0, 349.23, 261.63};
  for (int n = 0; n < 4; ++n) {
    double start = n * 0.2;
    double len = n == 3 ? 0.5 : 0.28;
    for (size_t i = static_cast<size_t>(start * kSampleRate); i < w.size() && i * kDt < start + len;
         ++i) {
      double t = i * kDt - start;
      double f = notes[n] * (n == 3 ? std::pow(2.0, -t * 0.9) : 1.0);
      double env = std::min(1.0, t / 0.01) * std::exp(-t * (n == 3 ? 4.0 : 7.0));
      double tone = std::sin(2 * kPi * f * t) + 0.35 * std::sin(2 * kPi * 2 * f * t) +
                    0.15 * std::sin(2 * kPi * 3 * f * t);
      w[i] += tone * env * (1.0 + 0.3 * std::sin(2 * kPi * 6 * t));
    }
  }
  Fade(w, 0.003, 0.08);
  return w;
}

// Landing: a soft thud in the snow, a falling low sine and a short burst of muffled noise.
Wave Landing() {
  Wave w = Silence(0.16);
  Wave noise = Silence(0.16);
  Dice dice(0xD0FAD);
  for (double& v : noise) {
    v = dice.Range(-1, 1);
  }
  LowPass(noise, 900);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = i * kDt;
    double f = 50 + 90 * std::exp(-t * 30);
    phase += f * kDt;
    w[i] = std::sin(2 * kPi * phase) * std::exp(-t * 22) + 1.6 * noise[i] * std::exp(-t * 45);
  }
  Fade(w, 0.002, 0.03);
  return w;
}

// Gift: two bright bell notes going up, with a sparkle on the second.
Wave GiftChime() {
  Wave w = Silence(0.42);
  const double notes[2] = {1318.5, 1975.5};
  for (int n = 0; n < 2; ++n) {
    double start = n * 0.08;
    for (size_t i = static_cast<size_t>(start * kSampleRate); i < w.size(); ++i) {
      double t = i * kDt - start;
      double f = notes[n];
      double env = std::min(1.0, t / 0.003) * std::exp(-t * (n == 0 ? 14.0 : 8.0));
      w[i] += env * (std::sin(2 * kPi * f * t) +
                     0.4 * std::sin(2 * kPi * 2.76 * f * t) * std::exp(-t * 20) +
                     0.2 * std::sin(2 * kPi * 5.4 * f * t) * std::exp(-t * 30));
    }
  }
  Fade(w, 0.002, 0.05);
  return w;
}

// A crow's caw: a harsh nasal buzz, a sawtooth roughened by noise and pitch jitter, rising then
// falling, in one or two calls.
Wave Caw(double pitch, double length, int calls, uint32_t seed) {
  Wave w = Silence(length * calls + 0.06 * (calls - 1) + 0.02);
  Dice dice(seed);
  for (int c = 0; c < calls; ++c) {
    double start = c * (length + 0.06);
    double phase = 0;
    double r1 = 0;
    double v1 = 0;
    for (size_t i = static_cast<size_t>(start * kSampleRate); i < w.size(); ++i) {
      double t = std::max(0.0, i * kDt - start);
      if (t >= length) {
        break;
      }
      double shape = std::sin(kPi * std::min(1.0, t / length));
      double f = pitch * (0.85 + 0.25 * shape) * (1.0 + 0.04 * dice.Range(-1, 1));
      phase += f * kDt;
      double saw = 2.0 * std::fmod(phase, 1.0) - 1.0;
      double rough = saw * (0.75 + 0.25 * dice.Range(-1, 1));
      // One broad nasal resonance near 1.6 kHz.
      double wr = 2 * kPi * 1600 * kDt;
      v1 += wr * (rough - r1) - 0.25 * v1;
      r1 += wr * v1;
      double env = std::min(1.0, t / 0.015) * std::pow(shape, 0.5);
      w[i] += (0.6 * rough + 0.8 * r1) * env;
    }
  }
  LowPass(w, 6000);
  Fade(w, 0.003, 0.03);
  return w;
}

}  // namespace

std::vector<Sound> AllSounds() {
  return {
      {"skok.wav", Normalise(Jump())},
      {"au.wav", Normalise(Ouch())},
      {"die.wav", Normalise(Death())},
      {"dopad.wav", Normalise(Landing())},
      {"darek.wav", Normalise(GiftChime())},
      {"vranaHigh.wav", Normalise(Caw(760, 0.17, 2, 0xC0A1))},
      {"vranaLow.wav", Normalise(Caw(430, 0.26, 1, 0xC0A2))},
  };
}

void WriteWav(const Sound& sound, const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  auto u32 = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
  };
  auto u16 = [&bytes](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&bytes](const char* t) {
    for (int i = 0; i < 4; ++i) {
      bytes.push_back(static_cast<uint8_t>(t[i]));
    }
  };
  uint32_t dataSize = static_cast<uint32_t>(sound.samples.size() * 2);
  tag("RIFF");
  u32(36 + dataSize);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataSize);
  for (int16_t s : sound.samples) {
    u16(static_cast<uint16_t>(s));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace datagen
