// The design factors: set from the window size at every graphics start and
// reported on standard output; their inverses; the image loader that stops
// the program on a missing image.
#include "kit/design_scale.h"

#include <string>

#include "kit/float_text.h"
#include "kit/kit_state.h"

namespace {

constexpr std::string_view Rule = "-------------------------------------------";
constexpr std::string_view NoScaleMessage =
    "No scaling set, use SetDesignScale( float, float ) in OnCreate";

}  // namespace

int SetDesignScale(float width, float height) {
  Kit.DesignWidth = width;
  Kit.DesignHeight = height;
  Kit.ScaleX = static_cast<float>(WindowWidth()) / width;
  Kit.ScaleY = static_cast<float>(WindowHeight()) / height;

  PrintLine(Rule);
  PrintLine("SetDesignScale information");
  PrintLine("Width:" + std::to_string(WindowWidth()) + " Height:" + std::to_string(WindowHeight()));
  PrintLine("Pixel Width:" + FloatText(Kit.ScaleX) + "  Pixel Height:" + FloatText(Kit.ScaleY));
  PrintLine(Rule);
  return 0;
}

float DesignScaleX() {
  if (Kit.DesignWidth == 0.0f) RaiseRunTimeError(NoScaleMessage);
  return Kit.DesignWidth / static_cast<float>(WindowWidth());
}

float DesignScaleY() {
  if (Kit.DesignHeight == 0.0f) RaiseRunTimeError(NoScaleMessage);
  return Kit.DesignHeight / static_cast<float>(WindowHeight());
}

ImageHandle LoadImageOrFail(std::string_view path) {
  ImageHandle image = LoadImageAsset(path, DefaultImageFlags);
  if (!image) RaiseRunTimeError("Could not load image: " + std::string(path));
  return image;
}
