// The command line of vesk-viewer: eighteen options, each one whole
// argument, a value option taking the next argument whatever it looks like.
#pragma once

#include <string>

#include "assets/scene.h"

namespace vesk::viewer {

struct Options {
  std::string root;     // --root: where the developer files are looked for
  std::string pc;       // --pc: the PC edition's folder or zip
  std::string regions;  // --regions: the arcade region files
  std::string dumps;    // --dumps: memory dumps of the arcade source
  std::string texsets;  // --texsets: the arcade texture-set file
  int chapter = 1;      // --chapter: 1 to 4
  Source source = Source::Arcade;  // --source
  std::string cam;                 // --cam x,y,z,yaw,pitch
  int width = 1280, height = 960;  // --size WxH
  std::string shots;               // --shots: batch run
  std::string out;                 // --out: folder of the batch pictures
  bool colors = true;              // cleared by --dump-colors and --dump-palette
  std::string poses;               // --poses
  bool selftest = false;           // --selftest
  bool windowed = false;           // --windowed / --fullscreen, the last wins
  int fps = 60;                    // --fps; 0 off, negative 60
};

// The arcade source for exactly "arcade", the PC source for any other word.
Source parseSource(const std::string& text);

// Fills `out` from argv; false with the first argument that is no option.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& unknown);

// The frame cap a --fps value asks for.
inline int frameCap(int fps) { return fps >= 0 ? fps : 60; }

}  // namespace vesk::viewer
