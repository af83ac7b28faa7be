// The developer's reports of what lands outside the window: the aim-area
// table test of the gun area and the pad crosshair's range, the texts whose
// box sticks out of the screen (--text-fit) and the tally of how much of the
// picture the HUD covers (--hud-cover), the last two printed at exit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk {

// The HUD-cover tally of the process: the threshold and the sampling step
// set by --hud-cover, the samples kept by the offscreen render, and the
// picture of the worst frame.
struct HudCover {
  double threshold = -1;  // below 0: nothing is sampled
  int every = 30;
  int sampled = 0, above = 0, printed = 0, cardsLeftOut = 0;
  double sum = 0, max = -1;
  std::uint64_t maxFrame = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // RGB, rows from the top
  std::string folder;                // the worst picture's folder
};
extern HudCover gHudCover;

// The four window and display layouts that once went wrong; 0 when none of
// those under gamescope leaves the gun area short of the window.
int aimAreaTest(std::FILE* out);

// Prints what was recorded (also nothing) and flushes; the exit handlers
// print to standard output, and the picture of the worst HUD-cover frame
// goes into the tally's folder.
void textFitReport(std::FILE* out);
void hudCoverReport(std::FILE* out);

// What --text-fit and --hud-cover switch on: the recording and its report
// at exit. The threshold is a percentage; VESK_HUD_COVER_EVERY, when set,
// gives the sampling step (every frame below 2).
void startTextFit();
void startHudCover(double threshold);
// The tally's threshold and sampling step alone.
void setHudCover(double threshold);

}  // namespace vesk
