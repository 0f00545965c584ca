// 2D drawing: image frames and filled rectangles, each queued as one renderer
// command at the drawing state in force, and the calls that set that state.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/common/draw_state.h"
#include "platform/platform.h"
#include "platform/sdl/frame_queue.h"
#include "platform/sdl/image_data.h"
#include "platform/sdl/sdl_backend.h"

namespace {

SDL_BlendMode BlendModeOf(int mode) {
  switch (mode) {
    case 1:
      return SDL_BLENDMODE_NONE;  // solid
    case 4:
      return SDL_BLENDMODE_ADD;  // light
    case 5:
      return SDL_BLENDMODE_MOD;  // shade
    default:
      return SDL_BLENDMODE_BLEND;  // 3, alpha, and masked
  }
}

Uint8 ColourByte(int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); }

SDL_Color DrawColour(const DrawState& state) {
  return SDL_Color{ColourByte(state.red), ColourByte(state.green), ColourByte(state.blue),
                   static_cast<Uint8>(std::lround(ClampAlpha(state.alpha) * 255.0f))};
}

}  // namespace

void DrawImageFrame(const ImageHandle& image, float x, float y, int frame) {
  if (!image || frame < 0 || frame >= image->frameCount) return;
  if (sdl::CurrentRenderer() == nullptr) return;
  SDL_Texture* texture = image->Texture();
  if (texture == nullptr) return;

  const DrawState& state = CurrentDrawState();
  const int source = image->firstFrame + frame;
  sdl::DrawCommand command;
  command.kind = sdl::DrawCommand::Kind::Image;
  command.texture = texture;
  command.textureSerial = image->texture.Serial();
  command.image = image;
  command.from = SDL_Rect{(source % image->framesPerRow) * image->frameWidth,
                          (source / image->framesPerRow) * image->frameHeight, image->frameWidth,
                          image->frameHeight};
  // Scale and rotation apply about the handle, which stays on the point.
  command.centre = SDL_FPoint{image->handleX * state.scaleX, image->handleY * state.scaleY};
  command.to = SDL_FRect{x - command.centre.x, y - command.centre.y,
                         static_cast<float>(image->frameWidth) * state.scaleX,
                         static_cast<float>(image->frameHeight) * state.scaleY};
  command.angle = state.rotation;
  command.colour = DrawColour(state);
  command.blend = BlendModeOf(state.blendMode);
  sdl::QueueCommand(std::move(command));
}

void FillRect(float x, float y, float width, float height) {
  if (sdl::CurrentRenderer() == nullptr) return;
  const DrawState& state = CurrentDrawState();
  sdl::DrawCommand command;
  command.kind = sdl::DrawCommand::Kind::Rect;
  // A bar drawn from a damaged volume can be NaN or infinitely wide: nothing
  // for NaN, and no further than a few windows for the rest.
  const auto bounded = [](float size, float limit) {
    return std::isnan(size) ? 0.0f : std::clamp(size, -limit, limit);
  };
  const float limit = 4.0f * static_cast<float>(std::max(WindowWidth(), WindowHeight()));
  command.to = SDL_FRect{bounded(x, limit), bounded(y, limit), bounded(width * state.scaleX, limit),
                         bounded(height * state.scaleY, limit)};
  command.colour = DrawColour(state);
  command.blend = BlendModeOf(state.blendMode);
  sdl::QueueCommand(std::move(command));
}

void SetDrawScale(float scaleX, float scaleY) {
  CurrentDrawState().scaleX = scaleX;
  CurrentDrawState().scaleY = scaleY;
}

void SetDrawRotation(float degrees) { CurrentDrawState().rotation = degrees; }

void SetDrawColour(int red, int green, int blue) {
  DrawState& state = CurrentDrawState();
  state.red = red;
  state.green = green;
  state.blue = blue;
}

void SetDrawAlpha(float alpha) { CurrentDrawState().alpha = ClampAlpha(alpha); }

void SetBlendMode(int mode) { CurrentDrawState().blendMode = mode; }
