#pragma once

#include <SDL_mixer.h>

namespace platform {

// The mixer's functions the audio device calls (audio.cpp); tests stand a broken mixer in. Where
// SCROLLIN_MIXER_LIBRARY names the library (the desktop build on Linux), it is opened with the
// audio device instead of with the program: on Debian, SDL2_mixer brings 26 libraries more
// (fluidsynth, glib, sndfile, jack, ...), whose loading cost about 10 ms of CPU before the first
// picture (empty programs linked with and without it, under `perf stat`). Elsewhere (the web build)
// it is linked as usual.
struct Mixer {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_GetChunk) GetChunk;
  decltype(&Mix_QuerySpec) QuerySpec;
};

}  // namespace platform
