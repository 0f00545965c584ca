// "Options.dat": the effects volume, the music volume and the window flag.
// The values live with the layers that use them; the file only carries them.
#pragma once

#include <cstdint>

void LoadOptions(float& effectsVolume, float& musicVolume, uint8_t& windowFlag);
void SaveOptions(float effectsVolume, float musicVolume, uint8_t windowFlag);
