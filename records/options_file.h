// "Options.dat": the effects volume, the music volume and the window flag.
#pragma once

void LoadOptions();
void SaveOptions();
