// Renderer commands: telling two apart, and drawing one.
#include "platform/sdl/draw_command.h"

#include <algorithm>

namespace sdl {

// Compares every field that decides pixels; the texture pointer and image handle are left out,
// since textureSerial stands for the texture's content.
bool DrawCommand::SameAs(const DrawCommand& other) const {
  return kind == other.kind && textureSerial == other.textureSerial && from.x == other.from.x &&
         from.y == other.from.y && from.w == other.from.w && from.h == other.from.h &&
         to.x == other.to.x && to.y == other.to.y && to.w == other.to.w && to.h == other.to.h &&
         centre.x == other.centre.x && centre.y == other.centre.y && angle == other.angle &&
         colour.r == other.colour.r && colour.g == other.colour.g && colour.b == other.colour.b &&
         colour.a == other.colour.a && blend == other.blend;
}

std::size_t SharedLead(std::span<const DrawCommand> a, std::span<const DrawCommand> b) {
  // The four-iterator std::mismatch stops at the shorter list: for five commands against three
  // equal ones, the result is 3.
  const auto [end, _] =
      std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DrawCommand& x, const DrawCommand& y) { return x.SameAs(y); });
  return static_cast<std::size_t>(end - a.begin());
}

void Draw(SDL_Renderer* renderer, const DrawCommand& command) {
  const SDL_Color& c = command.colour;
  switch (command.kind) {
    // The draw blend mode is reset here because Rect commands leave theirs on the renderer.
    case DrawCommand::Kind::Clear:
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderClear(renderer);
      break;
    case DrawCommand::Kind::Image:
      // The blend, colour and alpha mods are set on the texture on every draw, since commands
      // sharing a texture would otherwise inherit the previous command's settings.
      SDL_SetTextureBlendMode(command.texture, command.blend);
      SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(command.texture, c.a);
      // SDL takes the angle in degrees, and the centre relative to the top-left corner of `to`.
      SDL_RenderCopyExF(renderer, command.texture, &command.from, &command.to,
                        static_cast<double>(command.angle), &command.centre, SDL_FLIP_NONE);
      break;
    case DrawCommand::Kind::Rect:
      SDL_SetRenderDrawBlendMode(renderer, command.blend);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &command.to);
      break;
  }
}

bool DrawInto(SDL_Renderer* renderer, SDL_Texture* target) {
  if (SDL_SetRenderTarget(renderer, target) != 0) return false;
  // The scale first: a viewport of null covers the target at the scale in force.
  SDL_RenderSetScale(renderer, 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer, nullptr);
  // A clip rectangle left over from earlier drawing would otherwise cut off the new commands.
  SDL_RenderSetClipRect(renderer, nullptr);
  return true;
}

}  // namespace sdl
