// The window-sized render target: made only where drawing into it can give
// the window's pixels, and which calls do.
#include "platform/sdl/render_target.h"

#include <cmath>

namespace sdl {

namespace {

// What is drawn into the target stands in for drawing on the window, so both
// must compute their pixels alike: the same renderer code (OpenGL, as the game
// asks for), and a window framebuffer of 8 bits a colour channel, as the
// texture has, so that every blend rounds alike. Blending colour never reads
// the destination's alpha, so the window may have an alpha channel or none.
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

// SDL draws into a target through the window's projection turned upside
// down, and OpenGL keeps a texture's rows the other way up from the window's,
// so a call lands on the same pixels of the texture as of the window and is
// filtered and blended alike there. One rule follows OpenGL's orientation, not
// the rows: a pixel centre that lies exactly on an edge running across the
// rows goes to the shape above the edge on the window and to the one below it
// in the target (a rectangle from y 100.5 to 150.5 covers rows 101 to 150 on
// the window, 100 to 149 in the target). Edges that run down take their pixel
// centres alike. So a call not turned can differ only where its top or bottom
// edge lies on a row of centres, y = k + 0.5. OpenGL snaps corners to a grid
// of 1/16 pixel or finer: an edge nearer a row of centres than 1/16 counts as
// on it. The window tests check this pixel for pixel on Mesa's software OpenGL.
constexpr double CentreRowMargin = 1.0 / 16.0;

bool MayLieOnACentreRow(float y) {
  const double fromCentre = std::fabs(y - std::floor(static_cast<double>(y)) - 0.5);
  return !(fromCentre >= CentreRowMargin);  // NaN and the infinities too
}

// Whether SDL draws the command turned: an image turned by other than whole
// turns. SDL tests angle / 360 for a whole number through an int, so past the
// range of an int it draws even whole turns turned.
bool DrawnTurned(const DrawCommand& command) {
  if (command.kind != DrawCommand::Kind::Image) return false;
  const double turns = static_cast<double>(command.angle) / 360.0;
  return !(std::fabs(turns) < 0x1p31 && std::trunc(turns) == turns);  // NaN too
}

}  // namespace

// A turned call ends the lead wherever its corners fall: telling that would
// take SDL's own sine and cosine, and no screen has one to keep (only falling
// blocks turn, and they move every frame).
bool RoundsAsOnTheWindow(const DrawCommand& command) {
  if (command.kind == DrawCommand::Kind::Clear) return true;
  if (DrawnTurned(command)) return false;
  return !MayLieOnACentreRow(command.to.y) && !MayLieOnACentreRow(command.to.y + command.to.h);
}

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
