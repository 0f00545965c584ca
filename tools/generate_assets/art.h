// The pictures of Quorvel.data/, one function each.
#pragma once

#include <string>

#include "image.h"

// Where the generator finds its typefaces.
struct Fonts {
  std::string bold;       // DejaVu Sans Bold
  std::string condensed;  // DejaVu Sans Condensed Bold
};

Image MakeGlyphStrip(const Fonts& fonts);
Image MakeBackground();
Image MakeBacking();
Image MakeChuteBack();
Image MakeTitle(const Fonts& fonts);
Image MakeLogo(const Fonts& fonts);
Image MakeHowToPlay(const Fonts& fonts);
Image MakeSoundIcon();
Image MakeMusicIcon();
Image MakeRecycleIcon();
