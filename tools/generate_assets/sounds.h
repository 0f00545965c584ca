// The sounds of Quorvel.data/: synthesised stereo at 44100 Hz.
#pragma once

#include "synth.h"

StereoBuffer MakeMusic();
StereoBuffer MakePlaceEffect();
StereoBuffer MakeTurnEffect();
