// The resolution test of VESK_RES_LOG: the size lists the video menu offers
// and what applying window and full-screen sizes does on this machine.
#include <cstdio>
#include <string>
#include <vector>

#include "src/start/session.h"
#include "util/display.h"

namespace vesk {
namespace {

void printSizeList(std::FILE* out, const char* label, const std::vector<util::Size>& sizes) {
  std::fprintf(out, "%s (%zu):", label, sizes.size());
  for (const util::Size& s : sizes) std::fprintf(out, " %s", util::sizeKey(s).c_str());
  std::fputc('\n', out);
}

// Writes the size into the shared live resolution, switches to mode 2 and logs what the window
// reports, then goes back to mode 0. The live record stays changed, so the caller has to reset it.
void tryFullscreen(std::FILE* out, SDL_Window* window, util::Size size) {
  util::ResolutionLive& live = util::resolutionLive();
  live.fullscreen = size;
  live.exclusive = true;
  const bool set = util::setDisplayMode(window, 2);
  std::fprintf(out, "fullscreen %s: set %d, mode %d, the desktop's %d (gamescope %d)\n",
               util::sizeKey(size).c_str(), set, util::displayMode(window),
               util::windowFullscreenDesktop(window), util::underGamescope());
  util::setDisplayMode(window, 0);
}

}  // namespace

void resolutionTest(SDL_Window* window, std::FILE* out) {
  printSizeList(out, "fullscreen modes", util::fullscreenSizes(window));
  printSizeList(out, "window sizes", util::windowSizes(window));
  util::ResolutionLive& live = util::resolutionLive();
  int w = 0, h = 0;
  live.window = {1024, 768};
  live.exclusive = false;
  util::applyResolution(window);
  // The size is read back from the window, so the log shows what was really applied and not what
  // was asked for.
  SDL_GetWindowSize(window, &w, &h);
  std::fprintf(out, "window 1024x768 applied: %d x %d, fullscreen %d\n", w, h,
               util::windowFullscreen(window));
  live.window = {};
  util::applyResolution(window);
  SDL_GetWindowSize(window, &w, &h);
  std::fprintf(out, "window auto: %d x %d (kept)\n", w, h);
  // An empty size and a very large one go through the same steps, so the two log lines can be
  // compared.
  tryFullscreen(out, window, {});
  tryFullscreen(out, window, {7680, 4320});
  // Clears the sizes tried above from the shared record, so that later code does not pick them up.
  live = {};
  // Each text goes through parseSize and back through sizeKey, which shows how a plain size, the
  // word auto and a tiny size are read.
  std::fprintf(out, "launcher.ini: %s %s %s\n", util::sizeKey(util::parseSize("1920x1080")).c_str(),
               util::sizeKey(util::parseSize("auto")).c_str(),
               util::sizeKey(util::parseSize("12x5")).c_str());
}

}  // namespace vesk
