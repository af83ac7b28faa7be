/*
 * Builds the hint texts by appending to one string: the viewer's state first, then the controls. A
 * negative pad style takes fixed keyboard texts; otherwise Names looks up each button's name for
 * the style and adds what it does.
 */
#include "game/sceneview/viewer_hints.h"

#include "game/input/pad_style.h"

namespace vesk::game {
namespace {

// The pad inputs the lines name.
enum PadInput : int { kA = 0, kB = 1, kX = 2, kY = 3, kLb = 4, kRb = 5, kLs = 8, kRs = 9, kView = 11 };

// A button's name followed by what it does.
struct Names {
  int style;
  std::string& out;
  // Returning the object lets calls be chained, and the pieces land in the string in the order
  // written. The string is held by reference, so it must outlive the Names.
  Names& operator()(int input, const char* what) {
    out.append(padInputName(input, style)).append(what);
    return *this;
  }
};

}  // namespace

std::string overLine(bool freeCam, int padStyle) {
  if (padStyle < 0)
    return freeCam ? "Over.  R replay  F free cam off  Esc back" : "Over.  R replay  Esc back";
  std::string line = "Over.  ";
  Names put{padStyle, line};
  put(kX, " replay  ");
  if (freeCam) put(kRs, " free cam off  ");
  put(kB, " back");
  return line;
}

std::string keysLine(bool paused, bool slow, bool freeCam, int padStyle, bool freeCamFast, bool slowCam) {
  std::string line;
  if (paused) line.append("PAUSED  ");
  if (slow) line.append("SLOW  ");
  // The slow camera is told only while the free camera is on; SLOW, for the scene itself, is
  // independent of it. Paused and slow together give "PAUSED  SLOW  " before the controls.
  if (freeCam && slowCam) line.append("SLOW CAM  ");
  if (padStyle < 0) {
    line.append(freeCam ? "FREE CAM  WASD QE move  right-drag look  wheel zoom  Shift / Ctrl speed  C slow cam  "
                          "F off  Space pause  M slow  R replay  Esc back"
                        : "Space pause  R replay  S slow  F free cam  C clean view  T subtitles  A actors  Esc back");
    return line;
  }
  Names put{padStyle, line};
  if (freeCam) {
    line.append(freeCamFast ? "FREE CAM FAST" : "FREE CAM").append("  Sticks move / look  ");
    put(kLb, " / ")(kRb, " down / up  ")(kLs, " speed  ")(kView, " slow cam  ")(kRs, " off  ");
    put(kA, " pause  ")(kX, " replay  ")(kB, " back");
  } else {
    // The subtitles' D-Down is plain text, the same for every pad style, as PadInput has no entry
    // for it.
    put(kA, " pause  ")(kX, " replay  ")(kY, " slow  ")(kLs, " free cam  ")(kRb, " clean view  D-Down subtitles  ");
    put(kLb, " actors  ")(kB, " back");
  }
  return line;
}

std::string fxLine(bool sparks, bool muzzle, bool blood) {
  const auto on = [](bool b) { return b ? "On" : "Off"; };
  std::string line = "1 Hit Sparks ";
  line.append(on(sparks)).append("  2 Muzzle Flash ").append(on(muzzle)).append("  3 Blood ").append(on(blood));
  line.append("  H Hide hints");
  return line;
}

}  // namespace vesk::game
