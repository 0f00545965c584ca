// The design factors: set from the window size at every graphics start and
// reported on standard output; their inverses; the image loader that stops
// the program on a missing image.
#include "kit/design_scale.h"

#include <string>

#include "game/program_state.h"
#include "kit/float_text.h"

namespace {

constexpr std::string_view Rule = "-------------------------------------------";
constexpr std::string_view NoScaleMessage =
    "No scaling set, use SetDesignScale( float, float ) in OnCreate";

}  // namespace

int SetDesignScale(float width, float height) {
  State.DesignWidth = width;
  State.DesignHeight = height;
  State.ScaleX = static_cast<float>(WindowWidth()) / width;
  State.ScaleY = static_cast<float>(WindowHeight()) / height;

  PrintLine(Rule);
  PrintLine("SetDesignScale information");
  PrintLine("Width:" + std::to_string(WindowWidth()) + " Height:" + std::to_string(WindowHeight()));
  PrintLine("Pixel Width:" + FloatText(State.ScaleX) + "  Pixel Height:" + FloatText(State.ScaleY));
  PrintLine(Rule);
  return 0;
}

float DesignScaleX() {
  if (State.DesignWidth == 0.0f) RaiseRunTimeError(NoScaleMessage);
  return State.DesignWidth / static_cast<float>(WindowWidth());
}

float DesignScaleY() {
  if (State.DesignHeight == 0.0f) RaiseRunTimeError(NoScaleMessage);
  return State.DesignHeight / static_cast<float>(WindowHeight());
}

ImageHandle LoadImageOrFail(std::string_view path) {
  ImageHandle image = LoadImageAsset(path, DefaultImageFlags);
  if (!image) RaiseRunTimeError("Could not load image: " + std::string(path));
  return image;
}
