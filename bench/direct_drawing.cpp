// The reference for the play screen's cost: the game itself, drawing every
// call of every frame on the window as SDL's renderer takes them, with none
// kept from the frames before. Built beside the game; the benchmark runs both
// under the same Xvfb and drives them alike.
#include "game/program_body.h"
#include "platform/platform.h"
#include "platform/sdl/frame_queue.h"

int main(int /*argc*/, char** argv) {
  sdl::KeepLeadingCalls(false);
  EnterProgramFolder(argv[0]);
  RunGame();
}
