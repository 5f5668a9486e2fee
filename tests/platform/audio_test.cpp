#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "tests/platform/media_fixtures.h"

namespace {

using media_fixtures::TempFolder;
using media_fixtures::WavBytes;

TEST(AudioTest, DamagedWavesAreLoadErrorsWithOrWithoutADevice) {
  TempFolder folder;
  const std::vector<uint8_t> good = WavBytes(2205);
  struct Row {
    const char* what;
    size_t keep;     // bytes of the good file kept
    size_t patchAt;  // a byte replaced, when below keep
    uint8_t patch;
  };
  const Row rows[] = {
      {"data cut short", good.size() / 2, SIZE_MAX, 0},
      {"header only", 30, SIZE_MAX, 0},
      {"not a WAVE", good.size(), 8, 'X'},          // "WAVE" becomes "XAVE"
      {"unknown encoding", good.size(), 20, 0x77},  // the format tag
      {"empty", 0, SIZE_MAX, 0},
  };
  platform::AudioDevice silent;
  platform::AudioDevice device;
  media_fixtures::UseDummyAudio();
  device.Open();
  for (platform::AudioDevice* d : {&silent, &device}) {
    folder.Write("good.wav", good);
    EXPECT_NE(d->Load(folder.Root() / "GOOD.wav"), nullptr);
    for (const Row& row : rows) {
      std::vector<uint8_t> bytes = good;
      bytes.resize(row.keep);
      if (row.patchAt < bytes.size()) {
        bytes[row.patchAt] = row.patch;
      }
      folder.Write("bad.wav", bytes);
      EXPECT_THROW(d->Load(folder.Root() / "bad.wav"), platform::LoadError)
          << row.what << (d->IsOpen() ? " with a device" : " without a device");
    }
  }
}

// A mixer that opens but cannot take any sound, as a broken SDL2_mixer build does: the checked
// file is no fault of its own, so it loads (silent), and the mixer is blamed, once.
Mix_Chunk* NoChunk(SDL_RWops* source, int freeSource) {
  if (freeSource != 0) {
    SDL_RWclose(source);
  }
  SDL_SetError("no decoders");
  return nullptr;
}

TEST(AudioTest, AMixerThatCannotTakeSoundsIsBlamedOnceNotTheFiles) {
  TempFolder folder;
  folder.Write("a.wav", WavBytes(2205));
  folder.Write("b.wav", WavBytes(1000));
  platform::Mixer broken{&Mix_OpenAudio,   &Mix_CloseAudio,  &Mix_AllocateChannels, &NoChunk,
                         &Mix_FreeChunk,   &Mix_HaltChannel, &Mix_Playing,          &Mix_Volume,
                         &Mix_PlayChannel, &Mix_GetChunk,    &Mix_QuerySpec};
  media_fixtures::UseDummyAudio();
  for (bool openFirst : {true, false}) {
    std::vector<std::string> told;
    platform::AudioDevice device(broken,
                                 [&told](const std::string& line) { told.push_back(line); });
    if (openFirst) {
      ASSERT_TRUE(device.Open());
    }
    std::shared_ptr<platform::Sound> a = device.Load(folder.Root() / "a.wav");
    std::shared_ptr<platform::Sound> b = device.Load(folder.Root() / "b.wav");
    if (!openFirst) {
      ASSERT_TRUE(device.Open());
    }
    EXPECT_EQ(a->Chunk(), nullptr);
    EXPECT_EQ(device.Play(0, *b), -1);
    ASSERT_EQ(told.size(), 1u) << (openFirst ? "loaded with a device" : "loaded before one");
    EXPECT_NE(told[0].find("mixer does not work (no decoders)"), std::string::npos) << told[0];
  }
}

TEST(AudioTest, ChunksLongerThanTheFileAreRefusedBeforeSdlTakesTheirMemory) {
  std::vector<uint8_t> bytes = WavBytes(100);
  bytes[43] = 0xFF;  // the data chunk's length becomes about 4 GB
  try {
    platform::CheckWave(bytes);
    FAIL() << "accepted";
  } catch (const platform::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("a chunk at byte 36 is longer than the file"),
              std::string::npos)
        << e.what();
  }
}

TEST(AudioTest, WithoutADevicePlaysAndWaitsDoNothing) {
  TempFolder folder;
  folder.Write("s.wav", WavBytes(22050));
  platform::AudioDevice silent;
  std::shared_ptr<platform::Sound> sound = silent.Load(folder.Root() / "s.wav");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Chunk(), nullptr);
  EXPECT_EQ(silent.Play(0, *sound), -1);
  silent.WaitUntilDone(-1);
}

// The window opens the device only after its first picture, when the sounds are long loaded.
TEST(AudioTest, SoundsLoadedBeforeTheDeviceOpensPlayOnceItIs) {
  TempFolder folder;
  folder.Write("s.wav", WavBytes(2205));
  platform::AudioDevice device;
  std::shared_ptr<platform::Sound> kept = device.Load(folder.Root() / "s.wav");
  std::shared_ptr<platform::Sound> dropped = device.Load(folder.Root() / "s.wav");
  EXPECT_EQ(device.Play(0, *kept), -1) << "not open yet";
  dropped.reset();  // a sound gone before the device opens is not touched
  media_fixtures::UseDummyAudio();
  if (!device.Open()) {
    GTEST_SKIP() << "no audio driver, not even SDL's dummy one";
  }
  EXPECT_NE(kept->Chunk(), nullptr);
  const int voice = device.Play(0, *kept);
  EXPECT_GE(voice, 0);
  device.WaitUntilDone(voice);
}

TEST(AudioTest, VoicesAreReusedWhenFinishedAndAddedWhenAllAreBusy) {
  platform::AudioDevice device;
  media_fixtures::UseDummyAudio();
  if (!device.Open()) {
    GTEST_SKIP() << "no audio driver, not even SDL's dummy one";
  }
  TempFolder folder;
  folder.Write("long.wav", WavBytes(22050));  // one second
  folder.Write("short.wav", WavBytes(441));   // 20 ms
  auto longSound = device.Load(folder.Root() / "long.wav");
  auto shortSound = device.Load(folder.Root() / "short.wav");

  // The same sound started again while it plays gets a second voice; both go on.
  const int first = device.Play(1, *longSound);
  const int second = device.Play(1, *longSound);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);

  // A sound played with waiting has stopped when the wait returns, so its voice is reused.
  const int voice = device.Play(2, *shortSound);
  ASSERT_GE(voice, 0);
  device.WaitUntilDone(voice);
  EXPECT_EQ(device.Play(2, *shortSound), voice);
  device.WaitUntilDone(voice);

  // More voices than the mixer started with are allocated when every one is busy.
  const int before = device.VoiceCount();
  std::vector<int> voices;
  for (int i = 0; i < before + 3; ++i) {
    voices.push_back(device.Play(3, *longSound));
    ASSERT_GE(voices.back(), 0) << "play " << i;
  }
  EXPECT_GT(device.VoiceCount(), before);
  std::sort(voices.begin(), voices.end());
  EXPECT_EQ(std::adjacent_find(voices.begin(), voices.end()), voices.end())
      << "each play has its own voice";
}

TEST(AudioTest, WaitLimitIsThePlayingTimePlusHalfASecondForAnyFormat) {
  struct Row {
    uint32_t bytes;
    int frequency;
    uint16_t format;
    int channels;
    uint32_t limit;
  };
  const Row rows[] = {
      {44100 * 4, 44100, AUDIO_S16LSB, 2, 1500},  // one second of CD sound
      {0, 44100, AUDIO_S16LSB, 2, 500},
      {22050, 22050, AUDIO_U8, 1, 1500},
      {48000 * 8 * 3, 48000, AUDIO_F32LSB, 2, 3500},
      // A mixer that reports nothing usable still gives a finite wait, never a division by 0.
      {1000, 0, 0, 0, 1000500},
      {UINT32_MAX, 1, AUDIO_U8, 1, UINT32_MAX},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platform::WaitLimitMs(row.bytes, row.frequency, row.format, row.channels), row.limit)
        << row.bytes << " bytes at " << row.frequency << " Hz";
  }
}

// A browser keeps its audio stopped until the player first clicks; the sound never plays on
// there, and a wait for it must end all the same. A paused voice stands in for that.
TEST(AudioTest, AWaitForAVoiceThatDoesNotPlayOnEndsAndFreesIt) {
  platform::AudioDevice device;
  media_fixtures::UseDummyAudio();
  if (!device.Open()) {
    GTEST_SKIP() << "no audio driver, not even SDL's dummy one";
  }
  TempFolder folder;
  folder.Write("short.wav", WavBytes(2205));  // 0.1 s
  auto sound = device.Load(folder.Root() / "short.wav");
  const int voice = device.Play(1, *sound);
  ASSERT_GE(voice, 0);
  Mix_Pause(voice);
  const uint64_t start = SDL_GetTicks64();
  device.WaitUntilDone(voice);
  EXPECT_LT(SDL_GetTicks64() - start, 5000u);
  EXPECT_EQ(Mix_Playing(voice), 0);
  EXPECT_EQ(device.Play(1, *sound), voice) << "the stopped voice is free again";
}

}  // namespace
