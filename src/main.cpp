// vesk: the game.
//
// Options:
//   --version   print the title and version and exit
//
// Any other argument ends the run with exit code 1.
#include <SDL3/SDL.h>

#include <cstdio>

#include "src/args.h"

int main(int argc, char** argv) {
  if (const int code = vesk::parseCommandLine(argc, argv, stdout, stderr); code >= 0) return code;
  SDL_Log("Dunmarrow: no game data is set up yet.");
  return 0;
}
