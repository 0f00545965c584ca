// Loading images: the frame layout checked at load, the texture made from the
// bytes for the current renderer when the image is first drawn.
#include <SDL.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "platform/common/embedded_files.h"
#include "platform/common/png_decode.h"
#include "platform/platform.h"
#include "platform/sdl/image_data.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constinit uint64_t nextTextureSerial = 1;

struct PngSize {
  int width = 0;
  int height = 0;
};

uint32_t BigEndianWord(std::span<const unsigned char> bytes, std::size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         uint32_t{bytes[at + 3]};
}

// The CRC-32 that PNG chunks carry, bit by bit: it only ever covers a header.
uint32_t Crc32(std::span<const unsigned char> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The size from a PNG's signature and header chunk, checked as far as they go
// (length, CRC, sizes, colour type with bit depth); nothing when they are wrong.
std::optional<PngSize> ReadPngHeader(std::span<const unsigned char> bytes) {
  static constexpr unsigned char Signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  static constexpr unsigned char HeaderType[4] = {'I', 'H', 'D', 'R'};
  if (bytes.size() < 33 || !std::equal(Signature, Signature + 8, bytes.begin())) {
    return std::nullopt;
  }
  if (BigEndianWord(bytes, 8) != 13 ||
      !std::equal(HeaderType, HeaderType + 4, bytes.begin() + 12)) {
    return std::nullopt;
  }
  if (Crc32(bytes.subspan(12, 17)) != BigEndianWord(bytes, 29)) {
    return std::nullopt;
  }
  const uint32_t width = BigEndianWord(bytes, 16);
  const uint32_t height = BigEndianWord(bytes, 20);
  const unsigned depth = bytes[24];
  const unsigned colourType = bytes[25];
  const bool small = depth == 1 || depth == 2 || depth == 4 || depth == 8;
  const bool depthFits =
      (colourType == 0 && (small || depth == 16)) || (colourType == 3 && small) ||
      ((colourType == 2 || colourType == 4 || colourType == 6) && (depth == 8 || depth == 16));
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || !depthFits) {
    return std::nullopt;
  }
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

// An embedded image is compiled in from our own files, which the tests decode
// whole: its header is enough at load, and start-up does not spend its time
// decoding pictures that are not shown yet. A file from disk can be damaged,
// so it is decoded whole.
std::optional<PngSize> CheckImage(const ImageData& image) {
  if (image.storage.empty()) return ReadPngHeader(image.bytes);
  std::optional<DecodedImage> decoded = DecodePng(image.bytes);
  if (!decoded) return std::nullopt;
  return PngSize{decoded->width, decoded->height};
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const DecodedImage& image) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

ImageHandle LoadImage(std::string_view path, int frameWidth, int frameHeight, int firstFrame,
                      int frameCount) {
  auto image = std::make_shared<ImageData>();
  image->path = std::string(path);
  std::optional<std::span<const unsigned char>> bytes = ReadAssetBytes(path, image->storage);
  if (!bytes) return nullptr;
  image->bytes = *bytes;
  const std::optional<PngSize> size = CheckImage(*image);
  if (!size) return nullptr;

  if (frameWidth <= 0 || frameHeight <= 0) {
    frameWidth = size->width;
    frameHeight = size->height;
  }
  const int perRow = size->width / frameWidth;
  const int rows = size->height / frameHeight;
  if (firstFrame < 0 || frameCount < 1 || perRow * rows < firstFrame + frameCount) return nullptr;

  image->frameWidth = frameWidth;
  image->frameHeight = frameHeight;
  image->firstFrame = firstFrame;
  image->frameCount = frameCount;
  image->framesPerRow = perRow;
  return image;
}

}  // namespace

namespace sdl {

SDL_Texture* TextureSlot::Current() const {
  return texture_ != nullptr && generation_ == RendererGeneration() ? texture_ : nullptr;
}

void TextureSlot::Set(SDL_Texture* texture) {
  Release();
  texture_ = texture;
  generation_ = RendererGeneration();
  serial_ = nextTextureSerial++;
}

void TextureSlot::Release() {
  if (Current() != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

}  // namespace sdl

SDL_Texture* ImageData::Texture() {
  if (SDL_Texture* current = texture.Current()) return current;
  SDL_Renderer* renderer = sdl::CurrentRenderer();
  if (renderer == nullptr) return nullptr;
  const std::optional<DecodedImage> decoded = DecodePng(bytes);
  if (!decoded) return nullptr;
  texture.Set(MakeTexture(renderer, *decoded));
  return texture.Current();
}

ImageHandle LoadImageAsset(std::string_view path, int /*flags*/) {
  return LoadImage(path, 0, 0, 0, 1);
}

ImageHandle LoadImageStrip(std::string_view path, int frameWidth, int frameHeight, int firstFrame,
                           int frameCount, int /*flags*/) {
  if (frameWidth <= 0 || frameHeight <= 0) return nullptr;
  return LoadImage(path, frameWidth, frameHeight, firstFrame, frameCount);
}

void CentreImageHandle(const ImageHandle& image) {
  if (!image) return;
  image->handleX = static_cast<float>(image->frameWidth / 2);
  image->handleY = static_cast<float>(image->frameHeight / 2);
}

int ImageWidth(const ImageHandle& image) { return image ? image->frameWidth : 0; }

int ImageHeight(const ImageHandle& image) { return image ? image->frameHeight : 0; }

int ImageFrameCount(const ImageHandle& image) { return image ? image->frameCount : 0; }
