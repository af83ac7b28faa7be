// The menus' governors: the menu frame rate (set or Auto, stepped down when
// the GPU is slow or frames come late) and the live background (30 pictures
// a second, or off under Auto), both fed by 180-frame windows of the menu
// frames' gaps and GPU times. And the menu tour, which walks the menu pages
// and reports what each page's frames cost.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/start/pacing.h"

namespace vesk {

// The menus' frame rate and the live background's two flags, for the run.
struct MenuRate {
  int cap = 0;               // Auto's cap; 0 none, never cleared
  int current = -1;          // frames a second; -1 before the first setting
  int gpuClass = -1;         // -1 not classed, 0 a graphics card, 1 integrated or software
  std::string renderer = "?";  // GL's renderer name, for the logs
  bool gpuMid = false;       // VESK_GPU_CLASS=mid
  bool live30 = false;       // the live attract at 30 pictures a second
  bool liveOff = false;      // Auto switched the live background off
};

// The rate Auto picks: 60 on a weak GPU, with the live background switched
// off or a GPU class of mid, else 120; a lower cap wins.
int menuFpsAuto(const MenuRate& rate);

// The menus' rate from `menufps` (0 Auto) and the display's refresh: the
// swap interval (a vsync multiple within 3 %, else 1 and the limiter; 0
// without vsync) and the pacing's frame period, which the menus run at.
// Logs a change of rate or interval.
void applyMenuFrameRate(MenuRate& rate, Pacing& pacing, int menufps, bool vsync, int framerate,
                        double refresh, const std::function<bool(int interval)>& setSwapInterval);

// A menu frame is late when the window has the focus and its gap passed 1.5
// frame periods (the pacing's, in ns).
bool lateMenuFrame(double gapMs, bool focused, std::uint64_t framePeriod);

// One 180-frame window of the Auto menu frame rate. The caller hands it the
// GPU samples it counts.
struct FrameRateGovernor {
  int frames = 0, late = 0, gpuN = 0, lateWindows = 0;
  double gpu = 0;
  void sample(double ms) {
    gpu += ms;
    ++gpuN;
  }
  // A menu frame that is no capture frame of the live background.
  void frame(bool late, MenuRate& rate, int menufps);
};

// One 180-frame window of the live background's budget.
struct LiveGovernor {
  int frames = 0, late = 0, gpuN = 0;
  double gpu = 0;
  void sample(double ms) {
    gpu += ms;
    ++gpuN;
  }
  // Every menu frame; `counted` while the live attract shows its pictures
  // behind a page of the remake look.
  void frame(bool counted, bool late, MenuRate& rate, int livebg);
};

// A key the tour presses or lets go of.
struct TourKey {
  SDL_Keycode key;
  bool down;
  bool operator==(const TourKey&) const = default;
};
// The keys of a tour page's frame n of `frames`: from frame 10 on, Down
// (pressed in the first half) or Up pressed when n mod 12 is 6 and the
// same key released at 8.
std::optional<TourKey> tourWalkKey(int n, int frames);

// One page's figures.
struct MenuTourStats {
  std::string label;
  int frames = 0, gpuFrames = 0, slow = 0;
  double cpuSum = 0, cpuMost = 0, gpuSum = 0, gpuMost = 0, gapSum = 0, gapMost = 0, open = 0;
  std::uint64_t uploadSum = 0, uploadMost = 0;
  double liveSum = 0, fillSum = 0;
  // A measured frame n of the page.
  void frame(int n, double cpuMs, double gapMs, double liveMs, std::uint64_t upload, double fill);
  void gpuSample(double ms);
};

struct TourReportHead {
  int width = 0, height = 0;
  std::string renderer = "?", models = "arcade", live = "off";
};
// The tour's table: a head line, the column heads, a row a page and the
// slowest page's means.
std::string menuTourReport(const TourReportHead& head, const std::vector<MenuTourStats>& pages);

// VESK_MENU_SEQ: a folder, then from, to and every.
struct MenuSequence {
  std::string folder;
  int from = 0, to = -1, every = 1;
  // Whether shown menu frame n is written.
  bool wants(int n) const;
  // The file of frame n at SDL's millisecond ms, under the folder.
  std::string file(int n, std::uint32_t ms) const;
};
std::optional<MenuSequence> parseMenuSequence(const std::string& value);

}  // namespace vesk
