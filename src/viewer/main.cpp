// vesk-viewer: one chapter of the game at a time, from the arcade ROM set or
// the PC edition: its stage, event objects and creatures, with a free
// camera, a per-category choice of source, the recorded creatures animated,
// the arcade palette effects and a ride through Chapter 1.
//
// Usage: vesk-viewer [options]
//
// Every option is one whole argument; a value option takes the next one.
//   --root DIR          source root of the developer files (private/...)
//   --pc DIR            the PC edition's folder (or a zip of it)
//   --regions DIR       the arcade region files
//   --dumps DIR         memory dumps for the arcade source
//   --texsets FILE      the arcade texture-set file
//   --chapter N         first chapter, 1 to 4
//   --source WORD       "arcade" for the arcade source, any other word PC
//   --cam X,Y,Z,YAW,PITCH   start camera, angles in degrees
//   --size WxH          window size and batch picture size (1280x960)
//   --shots FILE        render the shots of FILE to PNG files and exit
//   --out DIR           folder of the batch shots' pictures
//   --dump-colors, --dump-palette   arcade texture sets without ROM colours
//   --poses FILE        creature poses file
//   --selftest          hidden window, scripted keys, then exit
//   --windowed          stay in a window
//   --fullscreen        borderless full screen (the default)
//   --fps N             frame cap; 0 off, negative 60
// Any other argument ends the run with exit code 1.
#include "src/viewer/viewer_entry.h"

int main(int argc, char** argv) { return vesk::viewer::runViewer(argc, argv); }
