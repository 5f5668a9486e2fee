/*
 * Reads BMP and JPEG pictures into surfaces, and writes RGB images out as BMP files or JPEG bytes.
 * LoadPicture reads the file and picks a decoder by the name's ending. Both decoders check the
 * size stated in the header before any pixel memory is allocated: CheckBmpHeader does so for
 * bitmaps, TurboJPEG's header call for JPEGs. Failures reported by SDL or TurboJPEG come out as
 * LoadError.
 */
#include "platform/image_io.h"
#include "game/printable.h"

#include <SDL.h>
#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/files.h"

namespace platform {
namespace {

// Frees the TurboJPEG handle on every way out, throws included. It may hold null, so callers wrap
// the result first and test it afterwards.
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

// Reads a little-endian number of up to 4 bytes, last byte first: 2C 01 gives 0x01, then 0x012C =
// 300. The caller must have checked that the bytes exist.
uint32_t Little(std::span<const uint8_t> bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) {
    value = value << 8 | bytes[at + i];
  }
  return value;
}

// Refuses, from the header alone, every bitmap whose pixels SDL would size wrongly or that would
// take more memory than a picture may: SDL's own reader trusts these numbers (a width times a
// depth can overflow inside it).
void CheckBmpHeader(std::span<const uint8_t> bytes) {
  constexpr size_t kFileHeader = 14;
  // 26 bytes cover the file header and the whole 12-byte info header, so the reads at 10 and 14
  // and the short branch stay inside the data.
  if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
    throw LoadError("bitmap: not a Windows bitmap");
  }
  const uint32_t pixelsAt = Little(bytes, 10, 4);
  const uint32_t infoSize = Little(bytes, 14, 4);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t depth = 0;
  uint32_t compression = 0;
  if (infoSize == 12) {  // the old OS/2 header: unsigned 16-bit sizes
    // This header has no compression field; the 0 set above stands for uncompressed.
    width = Little(bytes, 18, 2);
    height = Little(bytes, 20, 2);
    depth = Little(bytes, 24, 2);
  } else if (infoSize >= 40 && infoSize <= 124 && bytes.size() >= kFileHeader + infoSize) {
    // The sizes are signed here: a negative height marks rows stored from the top down.
    width = static_cast<int32_t>(Little(bytes, 18, 4));
    height = static_cast<int32_t>(Little(bytes, 22, 4));
    depth = Little(bytes, 28, 2);
    compression = Little(bytes, 30, 4);
  } else {
    throw LoadError("bitmap: unknown header");
  }
  const bool topDown = height < 0;
  // In 64 bits even -2147483648 can be negated, and the product of two 31-bit sizes below cannot
  // overflow.
  height = topDown ? -height : height;
  if (width <= 0 || height <= 0 || width * height > kMaxPicturePixels) {
    throw LoadError("bitmap: unusable picture size " + std::to_string(width) + " x " +
                    std::to_string(height));
  }
  const bool depthFits =
      depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
  // Run-length coding goes with one depth each and only with bottom-up rows; bit masks need 16 or
  // 32 bits.
  const bool compressionFits = compression == kRgb ||
                               (compression == kRle8 && depth == 8 && !topDown) ||
                               (compression == kRle4 && depth == 4 && !topDown) ||
                               (compression == kBitFields && (depth == 16 || depth == 32));
  if (!depthFits || !compressionFits) {
    throw LoadError("bitmap: unsupported depth " + std::to_string(depth) + " or compression " +
                    std::to_string(compression));
  }
  // infoSize is at most 124 by now, so the sum cannot wrap. An offset below the file's end also
  // keeps the subtraction further down from going under zero.
  if (pixelsAt < kFileHeader + infoSize || pixelsAt >= bytes.size()) {
    throw LoadError("bitmap: pixel data outside the file");
  }
  // Run-length data has no length that follows from the picture size, so only plain rows can be
  // checked.
  if (compression == kRgb || compression == kBitFields) {
    // Rows are padded to 4 bytes, the last one too.
    const int64_t rowBytes = (width * depth + 31) / 32 * 4;
    // Example: 5 pixels of 24 bits are 120 bits; (120 + 31) / 32 * 4 gives 16 bytes, the 15 used
    // plus one of padding.
    if (rowBytes * height > static_cast<int64_t>(bytes.size() - pixelsAt)) {
      throw LoadError("bitmap: the file is shorter than its pixels");
    }
  }
}

}  // namespace

Surface DecodeBmp(std::span<const uint8_t> bytes) {
  // Comes before the size is narrowed to int for SDL.
  if (bytes.size() > kMaxPictureFileBytes) {
    throw LoadError("bitmap: file too large");
  }
  CheckBmpHeader(bytes);
  // SDL reads straight from the caller's bytes without a copy, so they must stay alive until the
  // load is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    throw LoadError(std::string("bitmap: ") + SDL_GetError());
  }
  // The 1 makes SDL close rw, on failure as well.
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
  // Widened before multiplying, since two int sizes can overflow an int.
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxPicturePixels) {
    throw LoadError("jpeg: unusable picture size");
  }
  // The decoder's RGB laid out as the 32-bit XRGB pixels every picture is drawn from: the
  // backdrops would otherwise be converted once more at every load.
  Surface picture = Surface::Create(width, height, 32);
  SDL_Surface* s = picture.Sdl();
  // An XRGB pixel is one 32-bit number, so in memory its bytes run B, G, R, X on a little-endian
  // machine and X, R, G, B on a big-endian one.
  constexpr int kLayout = SDL_BYTEORDER == SDL_LIL_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
  // Warnings (a truncated stream, for one) count as damage too: the picture would be partly grey.
  if (tjDecompress2(tj.handle, bytes.data(), static_cast<unsigned long>(bytes.size()),
                    static_cast<unsigned char*>(s->pixels), width, s->pitch, height, kLayout,
                    0) != 0) {
    throw LoadError(std::string("jpeg: ") + tjGetErrorStr2(tj.handle));
  }
  picture.ClearUnusedBits();  // TurboJPEG fills the unused byte
  return picture;
}

Surface LoadPicture(const std::filesystem::path& path) {
  // The ending comes from the name as asked for, and the content is not consulted: a JPEG named
  // .bmp fails in the bitmap decoder.
  std::string ending = Lower(path.extension().string());
  std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxPictureFileBytes);
  // The decoders see only bytes, so the file's name is added here. Reading stays outside the try
  // because its errors already name the file.
  try {
    if (ending == ".bmp") {
      return DecodeBmp(bytes);
    }
    if (ending == ".jpg" || ending == ".jpeg") {
      return DecodeJpeg(bytes);
    }
  } catch (const LoadError& e) {
    throw LoadError(game::EscapeControls(Utf8(path)) + ": " + e.what());
  }
  throw LoadError(game::EscapeControls(Utf8(path)) + ": not a picture type the game reads");
}

void WriteBmp(const RgbImage& image, const std::filesystem::path& path) {
  if (!WellFormed(image)) {
    throw LoadError("no picture to write to '" + game::EscapeControls(Utf8(path)) + "'");
  }
  // SDL writes the rows of a 24-bit surface in this byte order as they are.
  Surface bgr(
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 24, SDL_PIXELFORMAT_BGR24));
  if (bgr.Empty()) {
    throw LoadError(std::string("bitmap: ") + SDL_GetError());
  }
  SDL_Surface* s = bgr.Sdl();
  for (int y = 0; y < image.height; ++y) {
    // Input rows are packed at width * 3 bytes, while surface rows advance by pitch, which may
    // include padding: for 5 pixels, 15 bytes against 16.
    const uint8_t* in = image.pixels.data() + static_cast<size_t>(y) * image.width * 3;
    uint8_t* out = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < image.width * 3; x += 3) {
      // Swaps red and blue; green keeps its place.
      out[x] = in[x + 2];
      out[x + 1] = in[x + 1];
      out[x + 2] = in[x];
    }
  }
  if (SDL_SaveBMP(s, Utf8(path).c_str()) != 0) {
    throw LoadError("cannot write '" + game::EscapeControls(Utf8(path)) + "': " + SDL_GetError());
  }
}

std::vector<uint8_t> EncodeJpeg(const RgbImage& image, int quality) {
  if (!WellFormed(image)) {
    throw LoadError("jpeg: no picture");
  }
  TjHandle tj(tjInitCompress());
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tj.handle == nullptr ||
      tjCompress2(tj.handle, image.pixels.data(), image.width, 0, image.height, TJPF_RGB, &out,
                  &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT) != 0) {
    // Accepts null, so it also fits the case where no encoder was created. The error text belongs
    // to the handle and outlives this buffer.
    tjFree(out);
    throw LoadError(std::string("jpeg: cannot encode: ") +
                    (tj.handle != nullptr ? tjGetErrorStr2(tj.handle) : "no encoder"));
  }
  // Copied because the buffer came from TurboJPEG and has to go back through tjFree.
  std::vector<uint8_t> bytes(out, out + size);
  tjFree(out);
  return bytes;
}

}  // namespace platform
