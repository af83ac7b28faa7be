// The menu performance report of VESK_MENU_PERF: over the frames of a page
// built by the remake look's page shell, the CPU time of each frame and,
// after glFinish, its CPU + GPU time; the first 30 frames warm up, and on
// frame N the means and the largest of the frames after them are printed.
#pragma once

#include <optional>
#include <string>

namespace vesk {

// The frames of the report: the value, or 150 when it is under 60 (or
// does not parse).
int menuPerfFrames(const char* value);

// What the report line says of the menus.
struct MenuPerfLook {
  bool cpuComposing = false;  // the remake layers composed on the CPU
  int width = 0, height = 0;
  bool liveAttract = false, pcModels = false;
  unsigned long long livePictures = 0, gameFrame = 0;
};

struct MenuPerf {
  static constexpr int kWarmUp = 30;
  int frames = 150;
  int seen = 0;
  double cpu = 0, cpuMost = 0, live = 0, total = 0, totalMost = 0;

  // One counted frame (ms); the report line on frame N, then nothing more.
  std::optional<std::string> frame(double cpuMs, double liveMs, double totalMs, const MenuPerfLook& look);
};

}  // namespace vesk
