// The program-wide values of the kit: the level of each volume class, which
// the kit reads as it plays a sound, and the design scale, which the kit's
// SetDesignScale writes at every graphics start and the drawing reads. The
// options file and the options screen set the volumes.
#pragma once

struct KitState {
  // Sound classes 1 (effects) and 2 (music). A stored file may hold any
  // value, which is used as loaded (a NaN loads as 1.0). The options screen
  // steps a volume by a tenth and stops it at 0.0 or 1.0, so one that starts
  // within that range stays there; one outside it may step to another value
  // outside (Left from 5.0 gives 4.9).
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
