// Placeholder frame step until this screen is built: draws nothing.
#include "game/screens.h"

void PlayFrame() {}
