// Enters the program body.
#include "game/program_body.h"
#include "platform/platform.h"

int main(int /*argc*/, char** argv) {
  EnterProgramFolder(argv[0]);
  RunGame();
}
