// The design resolution (1024 by 768) and the factors that turn design
// pixels into window pixels; the image loader that stops on a missing image.
#pragma once

#include <string_view>

#include "platform/platform.h"

int SetDesignScale(float width, float height);
float DesignScaleX();
float DesignScaleY();
ImageHandle LoadImageOrFail(std::string_view path);
