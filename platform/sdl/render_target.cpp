// The window-sized render target: made only where drawing into it rounds
// exactly as drawing on the window does.
#include "platform/sdl/render_target.h"

namespace sdl {

namespace {

// What is drawn into the target stands in for drawing on the window, so both
// must give the same pixels: the same renderer code (OpenGL, as the game asks
// for), and a window framebuffer of 8 bits a colour channel, as the texture
// has, so that every blend rounds alike. Blending colour never reads the
// destination's alpha, so the window may have an alpha channel or none.
bool DrawsAsTheWindow(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0 || SDL_strcmp(info.name, "opengl") != 0) {
    return false;
  }
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    int bits = 0;
    if (SDL_GL_GetAttribute(channel, &bits) != 0 || bits != 8) return false;
  }
  return true;
}

}  // namespace

SDL_FRect OutputBounds(SDL_Renderer* renderer) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return SDL_FRect{};
  return SDL_FRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

SDL_Texture* RenderTarget::Current(SDL_Renderer* renderer) const {
  const SDL_FRect output = OutputBounds(renderer);
  SDL_Texture* texture = texture_.Current();
  const bool fits =
      output.w == static_cast<float>(width_) && output.h == static_cast<float>(height_);
  return texture != nullptr && fits ? texture : nullptr;
}

SDL_Texture* RenderTarget::Make(SDL_Renderer* renderer) {
  texture_.Release();
  const SDL_FRect output = OutputBounds(renderer);
  const int width = static_cast<int>(output.w);
  const int height = static_cast<int>(output.h);
  if (width <= 0 || height <= 0 || !DrawsAsTheWindow(renderer)) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture == nullptr) return nullptr;
  // Copied opaque and unscaled: each texel replaces its pixel as it is.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  texture_.Set(texture);
  width_ = width;
  height_ = height;
  return texture;
}

}  // namespace sdl
