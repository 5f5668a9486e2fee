#include "platform/image_io.h"

#include <SDL.h>
#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr int64_t kMaxJpegPixels = int64_t{1} << 26;

struct TjHandle {
  tjhandle handle;
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() {
    if (handle != nullptr) {
      tjDestroy(handle);
    }
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
};

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return s;
}

}  // namespace

Surface DecodeBmp(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    throw LoadError("bitmap: file too large");
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    throw LoadError(std::string("bitmap: ") + SDL_GetError());
  }
  SDL_Surface* s = SDL_LoadBMP_RW(rw, 1);
  if (s == nullptr) {
    throw LoadError(std::string("bitmap: ") + SDL_GetError());
  }
  return Surface(s);
}

Surface DecodeJpeg(std::span<const uint8_t> bytes) {
  TjHandle tj(tjInitDecompress());
  if (tj.handle == nullptr) {
    throw LoadError("jpeg: cannot start the decoder");
  }
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(tj.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                          &height, &subsampling, &colourspace) != 0) {
    throw LoadError(std::string("jpeg: ") + tjGetErrorStr2(tj.handle));
  }
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxJpegPixels) {
    throw LoadError("jpeg: unusable picture size");
  }
  Surface picture = Surface::Create(width, height, 24);
  SDL_Surface* s = picture.Sdl();
  // Warnings (a truncated stream, for one) count as damage too: the picture would be partly grey.
  if (tjDecompress2(tj.handle, bytes.data(), static_cast<unsigned long>(bytes.size()),
                    static_cast<unsigned char*>(s->pixels), width, s->pitch, height, TJPF_RGB,
                    0) != 0) {
    throw LoadError(std::string("jpeg: ") + tjGetErrorStr2(tj.handle));
  }
  return picture;
}

Surface LoadPicture(const std::filesystem::path& path) {
  std::string ending = Lower(path.extension().string());
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  try {
    if (ending == ".bmp") {
      return DecodeBmp(bytes);
    }
    if (ending == ".jpg" || ending == ".jpeg") {
      return DecodeJpeg(bytes);
    }
  } catch (const LoadError& e) {
    throw LoadError(path.string() + ": " + e.what());
  }
  throw LoadError(path.string() + ": not a picture type the game reads");
}

void SaveBmp(const Surface& picture, const std::filesystem::path& path) {
  if (picture.Empty() || SDL_SaveBMP(picture.Sdl(), path.string().c_str()) != 0) {
    throw LoadError("cannot write '" + path.string() + "'");
  }
}

std::vector<uint8_t> EncodeJpeg(const Surface& picture, int quality) {
  if (picture.Empty()) {
    throw LoadError("jpeg: no picture");
  }
  Surface rgb = Surface::Create(picture.Width(), picture.Height(), 24);
  SDL_Surface* converted = SDL_ConvertSurface(picture.Sdl(), rgb.Sdl()->format, 0);
  if (converted == nullptr) {
    throw LoadError(std::string("jpeg: ") + SDL_GetError());
  }
  Surface source(converted);
  TjHandle tj(tjInitCompress());
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tj.handle == nullptr ||
      tjCompress2(tj.handle, static_cast<const unsigned char*>(converted->pixels), converted->w,
                  converted->pitch, converted->h, TJPF_RGB, &out, &size, TJSAMP_444, quality,
                  0) != 0) {
    tjFree(out);
    throw LoadError("jpeg: cannot encode");
  }
  std::vector<uint8_t> bytes(out, out + size);
  tjFree(out);
  return bytes;
}

}  // namespace platform
