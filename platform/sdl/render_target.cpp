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

SDL_Texture* RenderTarget::Get(SDL_Renderer* renderer) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return nullptr;
  SDL_Texture* texture = texture_.Current();
  if (texture != nullptr && width == width_ && height == height_) return texture;

  texture_.Release();
  if (!DrawsAsTheWindow(renderer)) return nullptr;
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                              height);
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
