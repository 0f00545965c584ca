// The program-wide values the kit reads: the level of each volume class and
// the design scale. The game and the options file set the volumes;
// SetDesignScale sets the scale at every graphics start.
#pragma once

struct KitState {
  // Sound classes 1 (effects) and 2 (music), 0.0 to 1.0 from the options screen.
  float EffectsVolume = 1.0f;
  float MusicVolume = 1.0f;

  // Window pixels per design pixel, and the design size they came from.
  float ScaleX = 0.0f;
  float ScaleY = 0.0f;
  float DesignWidth = 0.0f;
  float DesignHeight = 0.0f;
};

inline KitState Kit;

inline void ResetKitState() { Kit = KitState{}; }
