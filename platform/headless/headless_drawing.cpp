// Headless 2D drawing: images really decode (so a bad file is found), and
// every drawing call is recorded with the drawing state in force.
#include <utility>

#include "platform/common/draw_state.h"
#include "platform/common/embedded_files.h"
#include "platform/common/png_decode.h"
#include "platform/headless/headless_state.h"

namespace {

// The bytes a disk file is read into live only in this function's `storage`, so they are decoded
// before it returns; only the decoded image leaves.
std::optional<DecodedImage> DecodeFile(std::string_view path) {
  std::vector<unsigned char> storage;
  const auto bytes = ReadAssetBytes(path, storage);
  if (!bytes) return std::nullopt;
  return DecodePng(*bytes);
}

void Record(headless::DrawCall call) {
  if (Headless().recordDrawing) Headless().drawCalls.push_back(std::move(call));
}

// Copies the drawing state in force at the time of the call, so a later Set call never alters a
// call already recorded.
headless::DrawCall CallWithState(headless::DrawCall::Kind kind) {
  const DrawState& draw = CurrentDrawState();
  headless::DrawCall call;
  call.kind = kind;
  call.scaleX = draw.scaleX;
  call.scaleY = draw.scaleY;
  call.rotation = draw.rotation;
  call.red = draw.red;
  call.green = draw.green;
  call.blue = draw.blue;
  call.alpha = draw.alpha;
  call.blendMode = draw.blendMode;
  return call;
}

}  // namespace

// Only the path and size are kept. The image counts as one frame of its full size, from the
// ImageData default.
ImageHandle LoadImageAsset(std::string_view path, int /*flags*/) {
  const auto decoded = DecodeFile(path);
  if (!decoded) return nullptr;
  auto image = std::make_shared<ImageData>();
  image->path = std::string(path);
  image->width = decoded->width;
  image->height = decoded->height;
  return image;
}

ImageHandle LoadImageStrip(std::string_view path, int frameWidth, int frameHeight, int firstFrame,
                           int frameCount, int /*flags*/) {
  // Non-positive sizes are refused before they are used as divisors below.
  if (frameWidth <= 0 || frameHeight <= 0 || firstFrame < 0 || frameCount <= 0) return nullptr;
  const auto decoded = DecodeFile(path);
  if (!decoded) return nullptr;
  // Only whole frames count: a 100 by 64 image cut into 32 by 32 frames holds 3 * 2 = 6. The
  // 64-bit sum keeps firstFrame + frameCount from overflowing int.
  const int64_t available =
      int64_t(decoded->width / frameWidth) * int64_t(decoded->height / frameHeight);
  if (available < int64_t(firstFrame) + frameCount) return nullptr;
  auto image = std::make_shared<ImageData>();
  image->path = std::string(path);
  // Width and height now describe one frame, which ImageWidth and ImageHeight report.
  image->width = frameWidth;
  image->height = frameHeight;
  image->frameCount = frameCount;
  return image;
}

void CentreImageHandle(const ImageHandle& image) {
  if (image) image->centred = true;
}

int ImageWidth(const ImageHandle& image) { return image ? image->width : 0; }
int ImageHeight(const ImageHandle& image) { return image ? image->height : 0; }
int ImageFrameCount(const ImageHandle& image) { return image ? image->frameCount : 0; }

void DrawImageFrame(const ImageHandle& image, float x, float y, int frame) {
  // What would put nothing on the screen is not recorded either.
  if (!image || frame < 0 || frame >= image->frameCount || !Headless().recordDrawing) return;
  // Reached only while recording is on, so no call is built when the record is off.
  headless::DrawCall call = CallWithState(headless::DrawCall::Kind::Image);
  call.image = image->path;
  call.frame = frame;
  call.x = x;
  call.y = y;
  // The frame's unscaled size; scale and rotation travel separately in the call.
  call.width = float(image->width);
  call.height = float(image->height);
  call.centred = image->centred;
  Record(std::move(call));
}

// The size is not checked: a zero or negative rectangle is recorded as given.
void FillRect(float x, float y, float width, float height) {
  headless::DrawCall call = CallWithState(headless::DrawCall::Kind::Rect);
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  Record(std::move(call));
}

// A clear carries the drawing state too; its point and size stay 0.
void ClearScreen() { Record(CallWithState(headless::DrawCall::Kind::Clear)); }

void SetDrawScale(float scaleX, float scaleY) {
  CurrentDrawState().scaleX = scaleX;
  CurrentDrawState().scaleY = scaleY;
}

void SetDrawRotation(float degrees) { CurrentDrawState().rotation = degrees; }

void SetDrawColour(int red, int green, int blue) {
  DrawState& draw = CurrentDrawState();
  draw.red = red;
  draw.green = green;
  draw.blue = blue;
}

// Clamped when set, so every recorded alpha lies from 0 to 1.
void SetDrawAlpha(float alpha) { CurrentDrawState().alpha = ClampAlpha(alpha); }

void SetBlendMode(int mode) { CurrentDrawState().blendMode = mode; }

namespace headless {

const std::vector<DrawCall>& DrawCalls() { return Headless().drawCalls; }

// Hands back the record and leaves it empty, so the next take holds only later calls.
std::vector<DrawCall> TakeDrawCalls() { return std::exchange(Headless().drawCalls, {}); }

void SetDrawRecording(bool on) { Headless().recordDrawing = on; }

}  // namespace headless
